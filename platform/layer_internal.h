#pragma once

// What every backend of the layer shares inside the layer. Nothing outside
// platform/ includes this.
//
// The backend contract. The shared files (application.cpp,
// dialog_objects.cpp, message_map.cpp, report_error.cpp, resource_lookup.cpp,
// main.cpp) give the application object, the dialog objects, the message
// tables, ReportError and the resource lookup. Each backend (fltk/ on Linux,
// win32/ on Windows, chosen by CMakeLists.txt) implements the rest of afx.h:
//   - AfxRunApplication: open the display, InitInstance, run the loop;
//   - CWnd: construction and destruction, CreateEx (WM_CREATE, first
//     WM_SIZE), SendMessage, Default, DefWindowProc, SetTimer (at least
//     10 ms, delivered only when no input waits, one pending at most),
//     GetClientRect, GetWindowRect, ScreenToClient, GetDlgItem,
//     GetSystemMenu, IsIconic, SetIcon; mouse input as WM_MOUSEMOVE,
//     WM_LBUTTONUP, WM_RBUTTONUP in client pixels with no implicit capture;
//   - CDialog::DoModal (templates from the resource table, centred, owner
//     disabled, ticks go on), EndDialog, DefWindowProc;
//   - CFileDialog::DoModal and GetPathName; AfxMessageBox; CMenu::AppendMenu;
//   - CPaintDC, CWinApp::LoadIcon, AfxRegisterWndClass,
//     AfxEnableControlContainer;
//   - without <windows.h>, the calls windows_api_definitions.h declares
//     (GetDC, ValidateRect, DrawIcon, pixel formats, wgl*, SwapBuffers, ...).
// Errors go through ReportError as "<origin>: <what failed>".

#include "platform/afx.h"

// Errors of the layer: "<origin>: <what failed>" on stderr.
void ReportError(const char* origin, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The application's main window, or nullptr.
CWnd* MainWindow();

// Each backend's system_menu.cpp: shows `window`'s system menu as a popup
// with its top-left corner at a screen point, and sends the entry chosen to
// the window as WM_SYSCOMMAND.
void TrackSystemMenu(CWnd& window, POINT screen);
