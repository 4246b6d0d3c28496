#pragma once

// The layer's tests bring resources of their own, which DisplayTest
// registers: a dialog of buttons over a hidden placeholder (the shape of a
// program's main dialog), a small dialog with an icon, a text and a default
// OK button, a string and an icon of three sizes. They name nothing of
// Scrivel's.

#include <array>

#include "platform/afx.h"

// The dialog of buttons: 450 x 291 dialog units, titled kButtonsDialogCaption.
// In template order (the Tab order): Close (IDCANCEL), the hidden
// placeholder, then the buttons of kButtonIds.
inline constexpr UINT kButtonsDialog = 10;
inline constexpr const char* kButtonsDialogCaption = "Buttons";
// A black frame that never shows, 377 x 277 units at (66, 7): where a view goes.
inline constexpr int kPlaceholder = 20;
inline constexpr std::array<int, 12> kButtonIds = {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

// The small dialog: the icon kTestIcon, a line of text and OK, the default
// push button.
inline constexpr UINT kSmallDialog = 11;

inline constexpr UINT kTestString = 12;
inline constexpr const char* kTestStringText = "&Test entry...";

// Its images are 48, 32 and 16 pixels wide, in that order.
inline constexpr UINT kTestIcon = 13;

const ResourceTable& TestResources();
