// Message tables and what every backend shares of message dispatch: finding
// a handler in a class's table chain, the window procedure that runs it, and
// command routing from a window to the application.

#include "platform/afx.h"

namespace {

const MessageMapEntry kNoEntries[] = {{0, 0, 0, nullptr}};

}  // namespace

// ---------------------------------------------------------------------------
// CCmdTarget

CCmdTarget::~CCmdTarget() = default;

const MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const MessageMap map = {nullptr, kNoEntries};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const MessageMapEntry* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const
{
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* entry = map->entries; entry->message != 0; ++entry) {
            if (entry->message != message) continue;
            if (message == WM_COMMAND && (entry->code != code || entry->id != id)) continue;
            return entry;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, UINT code, WPARAM wParam, LPARAM lParam)
{
    const MessageMapEntry* entry = FindMessageEntry(WM_COMMAND, code, id);
    if (!entry) return FALSE;
    entry->handler(*this, wParam, lParam);
    return TRUE;
}

// ---------------------------------------------------------------------------
// The window procedure

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) return 0;
        return DefWindowProc(message, wParam, lParam);
    }
    if (const MessageMapEntry* entry = FindMessageEntry(message, 0, 0)) {
        return entry->handler(*this, wParam, lParam);
    }
    return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // A command from a menu or an accelerator (no control) is looked up as
    // a plain command, as the class library does: Ctrl+S reaches the Save
    // button's handler.
    const UINT code = lParam == 0 ? 0 : HIWORD(wParam);
    if (OnCmdMsg(id, code, wParam, lParam)) return TRUE;
    // Commands the window does not take go on to the application, which is
    // where the Help command is handled.
    if (CWinApp* app = AfxGetApp()) return app->OnCmdMsg(id, code, wParam, lParam);
    return FALSE;
}

// ---------------------------------------------------------------------------
// CWnd's own table is empty: every message it does not override reaches
// DefWindowProc. Its base handlers are default processing.

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
BOOL CWnd::OnQueryEndSession() { return static_cast<BOOL>(Default()); }
void CWnd::OnEndSession(BOOL) { Default(); }
