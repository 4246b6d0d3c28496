#pragma once

// The Windows vocabulary the program is written in: types and handles,
// messages and their constants, pixel formats, and the API calls it makes.
// On Windows these are the system's own; elsewhere the layer defines the same
// names itself and its backend implements the calls.

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <windowsx.h>  // GET_X_LPARAM, GET_Y_LPARAM
#include <commctrl.h>  // InitCommonControls
#else
#include "platform/windows_api_definitions.h"
#endif
