#pragma once

// The numbers Scrivel's resources go by.

inline constexpr unsigned kAboutDialogTemplate = 100;
inline constexpr unsigned kAboutMenuString = 101;
inline constexpr unsigned kMainDialogTemplate = 102;
inline constexpr unsigned kScrivelIcon = 128;
inline constexpr int kDrawingAreaPlaceholder = 1000;

// The buttons of the main dialog. Close is IDCANCEL (2); 1007 is not used.
inline constexpr int kLineButton = 1001;
inline constexpr int kCircleButton = 1002;
inline constexpr int kSaveButton = 1003;
inline constexpr int kLineLoopButton = 1004;
inline constexpr int kRectangleButton = 1005;
inline constexpr int kLineStripButton = 1006;
inline constexpr int kRedButton = 1008;
inline constexpr int kYellowButton = 1009;
inline constexpr int kBlueButton = 1010;
inline constexpr int kWhiteButton = 1011;
inline constexpr int kGreenButton = 1012;
inline constexpr int kOrangeButton = 1013;

// The main dialog's keys (an accelerator table), and the commands that only
// keys send: Ctrl+Z, Ctrl+Y or Ctrl+Shift+Z, BackSpace. Ctrl+S sends the Save
// button's command.
inline constexpr unsigned kMainDialogKeys = 103;
inline constexpr int kUndoCommand = 32771;
inline constexpr int kRedoCommand = 32772;
inline constexpr int kDropLastVertexCommand = 32773;

// The system command of the About entry that the main dialog adds to its
// system menu.
inline constexpr unsigned kAboutCommand = 16;
