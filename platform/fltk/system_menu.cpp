// The system menu. The window manager owns the title bar on X, so the layer
// shows a dialog's system menu as a popup of its own: on Alt+Space, and for
// Shift+F10, the Menu key and a right click on the dialog's background, which
// arrive as WM_CONTEXTMENU as on Windows (CDialog::OnContextMenu). Window
// managers usually keep Alt+Space for their own menu, so the other keys are
// the ones that work everywhere. It starts with the platform's
// Close entry; the program may append more. The chosen entry is sent to the
// dialog as WM_SYSCOMMAND.

#include <string>

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>

#include "platform/fltk/internal.h"

namespace {

const Fl_Menu_Item kEmptyItem{};

}  // namespace

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const char* text)
{
    if (!m_hMenu) return FALSE;
    if (flags & MF_SEPARATOR) {
        m_hMenu->items.push_back({MF_SEPARATOR, 0, ""});
    } else {
        m_hMenu->items.push_back({MF_STRING, id, text ? text : ""});
    }
    return TRUE;
}

CMenu* CWnd::GetSystemMenu(BOOL revert)
{
    if (revert) {
        ReportError("System menu", "GetSystemMenu: putting the menu back as it was is not offered; pass FALSE");
        return nullptr;
    }
    if (!IsLiveWindow(m_hWnd) || !(m_hWnd->style & WS_SYSMENU)) return nullptr;
    if (!m_hWnd->systemMenu) {
        // The platform's own entries come first.
        m_hWnd->systemMenu = std::make_unique<CMenu>();
        m_hWnd->systemMenu->m_hMenu = &m_hWnd->systemMenuItems;
        m_hWnd->systemMenu->AppendMenu(MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    }
    return m_hWnd->systemMenu.get();
}

void TrackSystemMenu(CWnd& window, POINT screen) { ShowSystemMenu(window.m_hWnd, screen.x, screen.y); }

void ShowSystemMenu(HWND dialog, int rootX, int rootY)
{
    CMenu* menu = dialog->wnd ? dialog->wnd->GetSystemMenu(FALSE) : nullptr;
    if (!menu) return;

    // The toolkit's items point at their labels: make all labels first.
    // What follows a tab is the entry's key, which the toolkit shows itself.
    std::vector<std::string> labels;
    const std::vector<MenuItem>& entries = menu->m_hMenu->items;
    for (const MenuItem& item : entries) labels.push_back(item.text.substr(0, item.text.find('\t')));
    std::vector<Fl_Menu_Item> items;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MenuItem& item = entries[i];
        if (item.flags & MF_SEPARATOR) {
            if (!items.empty()) items.back().flags |= FL_MENU_DIVIDER;
            continue;
        }
        Fl_Menu_Item entry = kEmptyItem;
        entry.text = labels[i].c_str();
        entry.shortcut_ = item.id == SC_CLOSE ? FL_ALT + FL_F + 4 : 0;
        entry.user_data_ = reinterpret_cast<void*>(item.id);
        entry.labelsize_ = DialogFontSize();
        items.push_back(entry);
    }
    if (items.empty()) return;
    items.push_back(kEmptyItem);

    // The toolkit places a popup relative to the window of the last event.
    const int x = rootX - (Fl::event_x_root() - Fl::event_x());
    const int y = rootY - (Fl::event_y_root() - Fl::event_y());
    const Fl_Menu_Item* chosen = items.front().popup(x, y);
    if (chosen && IsLiveWindow(dialog)) {
        SendMessageTo(dialog, WM_SYSCOMMAND, reinterpret_cast<UINT_PTR>(chosen->user_data_), MAKELPARAM(rootX, rootY));
    }
}
