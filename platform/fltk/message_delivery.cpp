// Message delivery: a message sent to a window runs its window procedure at
// once, and default processing for the messages no table takes.

#include "platform/fltk/internal.h"

std::deque<PostedMessage> postedMessages;

// ---------------------------------------------------------------------------
// Delivery

LRESULT SendMessageTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsLiveWindow(window) || !window->wnd) return 0;
    const DeliveringMessage delivering(window, message, wParam, lParam);
    return window->wnd->WindowProc(message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageTo(m_hWnd, message, wParam, lParam);
}

// The loop delivers a posted message once the input and the timers due
// before it are handled.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsLiveWindow(m_hWnd)) return FALSE;
    postedMessages.push_back({m_hWnd, message, wParam, lParam});
    WakeMessageLoop();
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        if (m_hWnd && m_hWnd->painting) PaintNative(m_hWnd);
        ValidateRect(m_hWnd, nullptr);
        return 0;
    case WM_QUERYENDSESSION:
        // Nothing of the layer's own holds the session's end up.
        return TRUE;
    case WM_CLOSE:
        DestroyWindowTree(m_hWnd);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(WM_CLOSE);
        return 0;
    case WM_SETICON: {
        if (!m_hWnd) return 0;
        HICON& slot = wParam == ICON_BIG ? m_hWnd->bigIcon : m_hWnd->smallIcon;
        HICON previous = slot;
        slot = reinterpret_cast<HICON>(lParam);
        ApplyWindowIcons(m_hWnd);
        return reinterpret_cast<LRESULT>(previous);
    }
    default:
        return 0;
    }
}

