// Binding system windows to CWnd objects, and the window procedure that runs
// their message tables. As the class library does, a creation hook takes the
// window before its first message and subclasses it: our procedure sees every
// message, and the procedure it replaced (the class's, which for a dialog is
// the system's dialog procedure) is the default processing.

#include <cstdio>
#include <memory>
#include <unordered_map>

#include "platform/win32/internal.h"

namespace {

struct Binding {
    CWnd* wnd = nullptr;
    WNDPROC previous = nullptr;          // default processing
    WindowRole role = WindowRole::Window;
    std::unique_ptr<CMenu> systemMenu;   // made when the program asks for it
};

// A stand-in never destroys the window it stands for.
class StandIn : public CWnd {
public:
    explicit StandIn(HWND window) { m_hWnd = window; }
    ~StandIn() override { m_hWnd = nullptr; }
};

std::unordered_map<HWND, Binding> bindings;
std::unordered_map<HWND, std::unique_ptr<StandIn>> standIns;

HHOOK creationHook = nullptr;
CWnd* expectedWnd = nullptr;
WindowRole expectedRole = WindowRole::Window;

void CentreDialog(CWnd& dialog)
{
    // A template that places its dialog itself keeps that place.
    if (GetWindowLongW(dialog.m_hWnd, GWL_STYLE) & DS_CENTER) return;
    CentreOverOwner(dialog.m_hWnd);
}

void Unbind(HWND window)
{
    auto entry = bindings.find(window);
    if (entry == bindings.end()) return;
    CWnd* wnd = entry->second.wnd;
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(entry->second.previous));
    bindings.erase(entry);
    if (wnd->m_hWnd == window) wnd->m_hWnd = nullptr;
    // The application forgets its main window when the window goes, and its
    // message loop ends.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == wnd) {
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    // Stand-ins for windows that are gone go with them.
    for (auto standIn = standIns.begin(); standIn != standIns.end();) {
        standIn = IsWindow(standIn->first) ? std::next(standIn) : standIns.erase(standIn);
    }
}

// The session ends and the main window has done what it must (kept its
// work): the program ends now, with the application's exit processing, as
// the system would end it a moment later anyway.
[[noreturn]] void EndAtSessionEnd()
{
    CWinApp* app = AfxGetApp();
    const int status = app ? app->ExitInstance() : 0;
    std::fflush(nullptr);
    ExitProcess(static_cast<UINT>(status));
}

LRESULT CALLBACK LayerWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto entry = bindings.find(window);
    if (entry == bindings.end()) return DefWindowProcW(window, message, wParam, lParam);
    CWnd& wnd = *entry->second.wnd;
    const WindowRole role = entry->second.role;

    LRESULT result;
    {
        const DeliveringMessage delivering(window, message, wParam, lParam);
        result = wnd.WindowProc(message, wParam, lParam);
    }

    if (message == WM_INITDIALOG && role == WindowRole::Dialog && IsWindow(window)) CentreDialog(wnd);
    if (message == WM_ENDSESSION && wParam && &wnd == MainWindow()) EndAtSessionEnd();
    if (message == WM_NCDESTROY) Unbind(window);
    return result;
}

LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && expectedWnd) {
        HWND window = reinterpret_cast<HWND>(wParam);
        Binding& binding = bindings[window];
        binding.wnd = expectedWnd;
        binding.role = expectedRole;
        binding.previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LayerWindowProcedure)));
        expectedWnd->m_hWnd = window;
        expectedWnd = nullptr;
    }
    return CallNextHookEx(creationHook, code, wParam, lParam);
}

}  // namespace

void ExpectWindowFor(CWnd* wnd, WindowRole role)
{
    // One hook for the life of the program; it only acts while a window is expected.
    if (!creationHook) {
        creationHook = SetWindowsHookExW(WH_CBT, &CreationHook, nullptr, GetCurrentThreadId());
        if (!creationHook) {
            ReportError("Windows", "cannot watch window creation: %s", SystemErrorText(GetLastError()).c_str());
        }
    }
    expectedWnd = wnd;
    expectedRole = role;
}

bool StopExpectingWindow(CWnd* wnd)
{
    if (expectedWnd != wnd) return false;
    expectedWnd = nullptr;
    return true;
}

CWnd* BoundWnd(HWND window)
{
    auto entry = bindings.find(window);
    return entry == bindings.end() ? nullptr : entry->second.wnd;
}

CWnd* StandInFor(HWND window)
{
    if (!window || !IsWindow(window)) return nullptr;
    if (CWnd* bound = BoundWnd(window)) return bound;
    std::unique_ptr<StandIn>& standIn = standIns[window];
    if (!standIn) standIn = std::make_unique<StandIn>(window);
    return standIn.get();
}

CMenu* SystemMenuObject(HWND window, HMENU menu)
{
    auto entry = bindings.find(window);
    if (entry == bindings.end()) return nullptr;
    std::unique_ptr<CMenu>& object = entry->second.systemMenu;
    if (!object) object = std::make_unique<CMenu>();
    object->m_hMenu = menu;
    return object.get();
}

// ---------------------------------------------------------------------------
// Delivery and default processing

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // F1 asks the window for help (WM_HELP). As in the class library, a
    // window whose table takes no WM_HELP turns it into the Help command of
    // the main window, which reaches the application's table.
    if (message == WM_HELP) {
        CWnd* main = MainWindow();
        HWND target = main && main->m_hWnd ? main->m_hWnd : m_hWnd;
        ::SendMessageW(target, WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0);
        return TRUE;
    }
    auto entry = bindings.find(m_hWnd);
    if (entry == bindings.end() || !entry->second.previous) {
        return m_hWnd ? ::DefWindowProcW(m_hWnd, message, wParam, lParam) : 0;
    }
    return CallWindowProcW(entry->second.previous, m_hWnd, message, wParam, lParam);
}
