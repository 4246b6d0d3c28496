#pragma once

// Our dialog templates in the system's in-memory form (an extended dialog
// template, which carries the font's weight, italic and character set), for
// DialogBoxIndirectParamW.

#include <vector>

#include "platform/afx.h"

// The words of the template, DWORD-aligned as the system requires (a
// vector's storage is).
std::vector<WORD> BuildDialogTemplate(const DialogTemplate& resource);
