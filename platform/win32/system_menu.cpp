// The system menu: the window's real one, which the program may extend. The
// system opens it from the caption and with Alt+Space and sends the chosen
// entry to the window as WM_SYSCOMMAND, which reaches its message table; the
// dialogs also open it as a popup of their own (WM_CONTEXTMENU).

#include "platform/win32/internal.h"
#include "platform/win32/utf.h"

CMenu* CWnd::GetSystemMenu(BOOL revert)
{
    HMENU menu = ::GetSystemMenu(m_hWnd, revert);
    return menu ? SystemMenuObject(m_hWnd, menu) : nullptr;
}

void TrackSystemMenu(CWnd& window, POINT screen)
{
    HMENU menu = ::GetSystemMenu(window.m_hWnd, FALSE);
    if (!menu) return;
    // Opening towards the side the system's menus open to; the entry chosen
    // comes back here rather than as a command of the menu's own.
    const UINT alignment = GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, alignment | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0,
                       window.m_hWnd, nullptr));
    if (chosen != 0 && IsWindow(window.m_hWnd)) {
        window.SendMessage(WM_SYSCOMMAND, chosen, MAKELPARAM(screen.x, screen.y));
    }
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const char* text)
{
    if (flags & MF_SEPARATOR) return ::AppendMenuW(m_hMenu, flags, id, nullptr);
    return ::AppendMenuW(m_hMenu, flags, id, Widen(text).c_str());
}
