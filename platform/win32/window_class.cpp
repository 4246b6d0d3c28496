// Window classes for CreateEx. A class's procedure is the system's default
// one: the creation hook puts ours in front of it for every window made for a
// CWnd, so the class procedure stays the default processing.

#include <string>

#include "platform/win32/internal.h"
#include "platform/win32/utf.h"

void RegisterWindowClass(const char* name, UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    const std::wstring wideName = Widen(name);
    WNDCLASSW windowClass{};
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = icon;
    windowClass.hCursor = cursor;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = wideName.c_str();
    if (!RegisterClassW(&windowClass)) {
        // CreateEx with this name then fails too, and says so.
        const DWORD error = GetLastError();
        if (error != ERROR_CLASS_ALREADY_EXISTS) {
            ReportError("Windows", "AfxRegisterWndClass: class \"%s\" could not be registered: %s", name,
                        SystemErrorText(error).c_str());
        }
    }
}
