// Message tables and message dispatch: finding a handler in a class's table
// chain, the window procedure, default processing and command routing.

#include "platform/internal.h"

namespace {

struct CurrentMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// The message now being handled, for Default(). Saved and restored around
// every delivery, so a handler that sends a message of its own still gets
// its own message back from Default().
CurrentMessage current;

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
// Delivery

LRESULT SendMessageTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsLiveWindow(window) || !window->wnd) return 0;
    const CurrentMessage saved = current;
    current = {message, wParam, lParam};
    const LRESULT result = window->wnd->WindowProc(message, wParam, lParam);
    current = saved;
    return result;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageTo(m_hWnd, message, wParam, lParam);
}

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
    const UINT code = HIWORD(wParam);
    if (OnCmdMsg(id, code, wParam, lParam)) return TRUE;
    // Commands the window does not take go on to the application, which is
    // where the Help command is handled.
    if (CWinApp* app = AfxGetApp()) return app->OnCmdMsg(id, code, wParam, lParam);
    return FALSE;
}

LRESULT CWnd::Default() { return DefWindowProc(current.message, current.wParam, current.lParam); }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        if (m_hWnd && m_hWnd->painting) PaintNative(m_hWnd);
        ValidateRect(m_hWnd, nullptr);
        return 0;
    case WM_CLOSE:
        DestroyWindow();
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
    case WM_TIMER:
        // A timer started with a callback calls it from here.
        if (lParam != 0) {
            reinterpret_cast<TIMERPROC>(lParam)(m_hWnd, WM_TIMER, static_cast<UINT_PTR>(wParam), 0);
        }
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        return 0;
    }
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
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnDestroy() { Default(); }
