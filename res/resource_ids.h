#pragma once

// The numbers Scrivel's resources go by.

inline constexpr unsigned kAboutDialogTemplate = 100;
inline constexpr unsigned kAboutMenuString = 101;
inline constexpr unsigned kMainDialogTemplate = 102;
inline constexpr unsigned kScrivelIcon = 128;
inline constexpr int kDrawingAreaPlaceholder = 1000;
