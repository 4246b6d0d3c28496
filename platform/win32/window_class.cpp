// Window classes for CreateEx. A class's procedure is the system's default
// one: the creation hook puts ours in front of it for every window made for a
// CWnd, so the class procedure stays the default processing.

#include <cstdio>
#include <set>
#include <string>

#include "platform/win32/internal.h"
#include "platform/win32/utf.h"

const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    static std::set<std::string> registered;

    // The same values give the same class, as the class library does.
    char name[128];
    std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                  static_cast<void*>(background), static_cast<void*>(icon));
    auto [entry, isNew] = registered.insert(name);
    if (!isNew) return entry->c_str();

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
    return entry->c_str();
}
