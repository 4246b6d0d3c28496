#pragma once

// Real input for the Windows tests, through the system's SendInput as a
// mouse and keyboard give it, and the waiting a person does between actions:
// steps run one by one from the program's own message loops (the modal
// dialog's, a menu's, a nested box's), each once the screen shows what it
// needs.

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace windows_test {

// Moves the pointer to a screen position, as a mouse does.
void MoveTo(POINT screen);
// Presses and releases a mouse button where the pointer is.
void Click(POINT screen, bool right = false);
// Presses the keys in order and lets them go in reverse (Alt+Space: {VK_MENU, VK_SPACE}).
void PressKeys(std::initializer_list<WORD> keys);
// Types text, character by character, whatever the keyboard layout.
void Type(const std::wstring& text);

// A point of a window's client area, in screen coordinates.
POINT ScreenPoint(HWND window, int clientX, int clientY);
// The middle of a window (a button), in screen coordinates.
POINT Middle(HWND window);
// Where a window's close box is, found by asking the window what lies under
// points of its caption; {-1, -1} when it has none.
POINT CloseBox(HWND window);

// Handles this thread's messages (every window's, as a message loop does)
// until `done` holds, asking after each batch of messages and at least every
// 50 ms; false when `seconds` pass first.
bool PumpUntil(const std::function<bool()>& done, double seconds);

// The path of `relative` from the folder this test program is in (scrivel.exe
// in the build tree, say).
std::wstring BesideThisProgram(const std::wstring& relative);

// The shown top-level window of this process with this caption, or nullptr.
HWND ShownWindowCaptioned(const std::wstring& caption, DWORD processId = GetCurrentProcessId());
std::wstring TextOf(HWND window);
// Asks every shown top-level window of this process but `keep` to close (the
// About box, the save dialog, a message box), as their close boxes do.
void CloseOtherWindows(HWND keep);

struct Step {
    std::string what;             // for the failure message
    std::function<bool()> ready;  // the step runs once this holds (nullptr: at once)
    std::function<void()> action;
};

// Runs `steps` from whichever message loop runs, a step each time its
// condition holds; `onGivingUp` runs when a step has waited far longer than
// any screen takes (the test fails, naming the step), so that the test can
// close what it opened.
class Script {
public:
    Script(std::vector<Step> steps, std::function<void()> onGivingUp);
    ~Script();
    bool Done() const { return next_ >= steps_.size(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void Advance();

    std::vector<Step> steps_;
    std::function<void()> onGivingUp_;
    std::size_t next_ = 0;
    DWORD waitingSince_ = 0;
    UINT_PTR timer_ = 0;
    bool running_ = false;
};

}  // namespace windows_test
