// The system menu: the window's real one, which the program may extend. The
// system sends the chosen entry to the window as WM_SYSCOMMAND, which reaches
// its message table.

#include "platform/win32/internal.h"
#include "platform/win32/utf.h"

CMenu* CWnd::GetSystemMenu(BOOL revert)
{
    HMENU menu = ::GetSystemMenu(m_hWnd, revert);
    return menu ? SystemMenuObject(m_hWnd, menu) : nullptr;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const char* text)
{
    if (flags & MF_SEPARATOR) return ::AppendMenuW(m_hMenu, flags, id, nullptr);
    return ::AppendMenuW(m_hMenu, flags, id, Widen(text).c_str());
}
