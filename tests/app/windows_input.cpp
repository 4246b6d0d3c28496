/*
 * Feeds mouse and keyboard input to the system and lets a test wait for what follows, on the
 * thread whose windows are tested. A test either blocks in PumpUntil, which dispatches messages
 * itself, or leaves a Script to a thread timer that advances it from whichever message loop is
 * running, such as a modal dialog's. The input helpers take screen coordinates, which the window
 * helpers work out from client areas, window frames and hit tests. Input is only queued when a
 * helper returns, so its effect has to be waited for.
 */
#include "tests/app/windows_input.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace windows_test {

namespace {

// Far longer than any window takes to show under Wine on a loaded machine:
// only a step that will never be ready waits this long.
constexpr DWORD kGiveUpMs = 60000;
constexpr UINT kTickMs = 20;

// The Script that Tick advances: a thread timer's callback gets no pointer of the caller's, so the
// constructor leaves it here and the destructor clears it.
Script* running = nullptr;

void Send(INPUT input) { SendInput(1, &input, sizeof input); }

}  // namespace

void MoveTo(POINT screen) { SetCursorPos(screen.x, screen.y); }

void Click(POINT screen, bool right)
{
    // The button events below carry no position and act where the pointer is, so the move has to
    // come first.
    MoveTo(screen);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    Send(input);
    input.mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    Send(input);
}

void PressKeys(std::initializer_list<WORD> keys)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    for (WORD key : keys) {
        input.ki.wVk = key;
        input.ki.dwFlags = 0;
        Send(input);
    }
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        Send(input);
    }
}

void Type(const std::wstring& text)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    for (wchar_t c : text) {
        // With KEYEVENTF_UNICODE the character travels in wScan and wVk must stay 0, as the empty
        // INPUT leaves it.
        input.ki.wScan = c;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        Send(input);
        input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        Send(input);
    }
}

POINT ScreenPoint(HWND window, int clientX, int clientY)
{
    POINT point{clientX, clientY};
    ClientToScreen(window, &point);
    return point;
}

POINT Middle(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

POINT CloseBox(HWND window)
{
    RECT frame;
    GetWindowRect(window, &frame);
    RECT client;
    GetClientRect(window, &client);
    POINT clientOrigin = ScreenPoint(window, 0, 0);
    // Scans the rows above the client area from the top, each from right to left, so the first hit
    // lies on the box's top right edge. The 3 pixels left and down move the point inside: a hit at
    // (790, 5) gives (787, 8).
    for (LONG y = frame.top; y < clientOrigin.y; ++y) {
        for (LONG x = frame.right - 1; x > frame.left; --x) {
            if (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) return POINT{x - 3, y + 3};
        }
    }
    return POINT{-1, -1};
}

std::wstring TextOf(HWND window)
{
    // Holds 255 characters and the terminator; a longer caption comes back cut.
    wchar_t text[256] = L"";
    GetWindowTextW(window, text, 256);
    return text;
}

HWND ShownWindowCaptioned(const std::wstring& caption, DWORD processId)
{
    struct Search {
        const std::wstring* caption;
        DWORD processId;
        HWND found;
    } search{&caption, processId, nullptr};
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto* search = reinterpret_cast<Search*>(parameter);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != search->processId || !IsWindowVisible(window) || TextOf(window) != *search->caption) {
                return TRUE;
            }
            search->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void CloseOtherWindows(HWND keep)
{
    EnumWindows(
        [](HWND window, LPARAM keep) -> BOOL {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == GetCurrentProcessId() && window != reinterpret_cast<HWND>(keep) && IsWindowVisible(window)) {
                // Posted rather than sent, so a window that opens a box of its own on closing does
                // not hold up the enumeration.
                PostMessageW(window, WM_CLOSE, 0, 0);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(keep));
}

Script::Script(std::vector<Step> steps, std::function<void()> onGivingUp)
    : steps_(std::move(steps)), onGivingUp_(std::move(onGivingUp)), waitingSince_(GetTickCount())
{
    running = this;
    // A thread timer: every message loop of this thread runs it.
    timer_ = SetTimer(nullptr, 0, kTickMs, &Script::Tick);
}

Script::~Script()
{
    KillTimer(nullptr, timer_);
    running = nullptr;
}

void CALLBACK Script::Tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (running) running->Advance();
}

void Script::Advance()
{
    // A step's action may run a loop of its own, which ticks too.
    if (running_ || Done()) return;
    running_ = true;
    Step& step = steps_[next_];
    if (!step.ready || step.ready()) {
        ++next_;
        // The next step's wait counts from before this action, so time spent in the action's own
        // loops is part of it.
        waitingSince_ = GetTickCount();
        if (step.action) step.action();
    } else if (GetTickCount() - waitingSince_ > kGiveUpMs) {
        ADD_FAILURE() << "gave up waiting for: " << step.what;
        // Makes Done() true and skips the remaining steps, before the callback closes anything.
        next_ = steps_.size();
        if (onGivingUp_) onGivingUp_();
    }
    running_ = false;
}

bool PumpUntil(const std::function<bool()>& done, double seconds)
{
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        // The wait is capped at 50 ms so that a condition no message announces is still noticed.
        // MWMO_INPUTAVAILABLE also wakes it for input already seen but left in the queue.
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 50)),
                                    QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // For the loop that runs this one, which ends on it.
                PostQuitMessage(static_cast<int>(message.wParam));
                return false;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

std::wstring BesideThisProgram(const std::wstring& relative)
{
    wchar_t self[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder = self;
    // Keeps the last separator: C:\build\test.exe becomes C:\build\. With no separator, npos + 1
    // wraps to 0 and the folder is empty.
    folder.resize(folder.find_last_of(L"\\/") + 1);
    return folder + relative;
}

}  // namespace windows_test
