// CWnd over a system window: creation and destruction, and the queries and
// changes the program makes (rectangles, the dialog's controls, timers,
// icons, centring).

#include <algorithm>

#include "platform/win32/internal.h"
#include "platform/win32/utf.h"

bool IsLiveWindow(HWND window) { return window && IsWindow(window); }

HWND TopLevelOf(HWND window) { return GetAncestor(window, GA_ROOT); }

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    if (m_hWnd && BoundWnd(m_hWnd) == this) ::DestroyWindow(m_hWnd);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void* param)
{
    if (m_hWnd && IsWindow(m_hWnd)) {
        ReportError("Windows", "CreateEx: this object has a window already; destroy it first");
        return FALSE;
    }
    HWND parentWindow = parent ? parent->m_hWnd : nullptr;
    const std::wstring wideClass = Widen(className);
    const std::wstring wideName = Widen(windowName);
    ExpectWindowFor(this, WindowRole::Window);
    SetLastError(0);
    HWND window = CreateWindowExW(exStyle, wideClass.c_str(), wideName.c_str(), style, rect.left, rect.top,
                                  std::max<LONG>(rect.right - rect.left, 0), std::max<LONG>(rect.bottom - rect.top, 0),
                                  parentWindow, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                  GetModuleHandleW(nullptr), param);
    const DWORD error = GetLastError();
    StopExpectingWindow(this);
    if (!window) {
        // A WM_CREATE handler that refuses the window leaves no system error.
        ReportError("Windows", "CreateEx: the window \"%s\" of class \"%s\" was not made: %s",
                    windowName ? windowName : "", className ? className : "(null)",
                    error ? SystemErrorText(error).c_str() : "its WM_CREATE handler refused it");
        m_hWnd = nullptr;
        return FALSE;
    }
    return TRUE;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC callback)
{
    return ::SetTimer(m_hWnd, id, elapseMs, callback);
}

void CWnd::GetClientRect(LPRECT rect) const
{
    if (!rect) return;
    if (!::GetClientRect(m_hWnd, rect)) *rect = RECT{0, 0, 0, 0};
}

void CWnd::GetWindowRect(LPRECT rect) const
{
    if (!rect) return;
    if (!::GetWindowRect(m_hWnd, rect)) *rect = RECT{0, 0, 0, 0};
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    // Both corners; a mirrored (right-to-left) window also swaps left and right.
    if (rect) MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}

CWnd* CWnd::GetDlgItem(int id) const { return StandInFor(::GetDlgItem(m_hWnd, id)); }

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

void CentreOverOwner(HWND window)
{
    if (!window || (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) return;
    HWND owner = GetWindow(window, GW_OWNER);

    // The work area of the monitor the window (or its owner) is on.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT workArea = monitor.rcWork;

    // Over the owner while it shows, otherwise on the screen.
    RECT area = workArea;
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &area);

    RECT frame;
    ::GetWindowRect(window, &frame);
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;
    LONG left = area.left + (area.right - area.left - width) / 2;
    LONG top = area.top + (area.bottom - area.top - height) / 2;
    // Never off the work area, the caption least of all.
    left = std::max(workArea.left, std::min(left, workArea.right - width));
    top = std::max(workArea.top, std::min(top, workArea.bottom - height));
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
