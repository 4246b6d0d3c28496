#pragma once

// What the platform tests share: a fixture that insists on an X display, a
// GL view window like the program's, and real input through the X server.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/afx.h"
#include "platform/fltk/test_access.h"
#include "tests/platform/test_resources.h"

// The layer's tests need an X display; the test scripts give them Xvfb.
// Without one they fail, saying so. They run with the tests' own resources.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display && *display) << "these tests need an X display; run them with xvfb-run -a";
        const std::string refused = platform_test::WaitForDisplay(10.0);
        ASSERT_EQ(refused, "");
        ASSERT_NE(platform_test::NativeDisplay(), nullptr) << "cannot open the X display " << display;
        AfxSetResourceTable(TestResources());
    }
};

// A display test that runs in a fresh temporary folder of its own, made the
// working folder (where the file choosers open), and removed afterwards.
class WorkingFolderTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "scrivel-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }
    void TearDown() override
    {
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    std::filesystem::path previousFolder;
};

// The pixel format the program's view asks for.
inline constexpr PIXELFORMATDESCRIPTOR kTestPixelFormat = {
    40, 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, PFD_TYPE_RGBA, 32,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, PFD_MAIN_PLANE, 0, 0, 0, 0};

// A dialog (the dialog of buttons unless told otherwise) that counts its WM_TIMER
// ticks and records the ids of the WM_COMMANDs it gets: the tests show with
// it that an owner's timers go on, and that it takes no input, while
// something modal is open over it. The count is atomic because some tests
// read it from a thread of their own.
class RecordingDialog : public CDialog {
public:
    explicit RecordingDialog(UINT templateId = kButtonsDialog, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

    std::atomic<int> ticks{0};
    std::vector<int> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnTimer(UINT_PTR id);

    DECLARE_MESSAGE_MAP()
};

// A child window set up as the program's drawing view: its own visual, a GL
// context made current in OnCreate, and a log of the messages it got.
class GlTestView : public CWnd {
public:
    BOOL Create(const RECT& rect, CWnd* parent);

    HDC deviceContext = nullptr;
    HGLRC renderingContext = nullptr;
    int pixelFormat = 0;
    bool contextCurrentInOnCreate = false;
    std::vector<UINT> messages;     // every message the table took, in order
    std::vector<CPoint> positions;  // of the mouse messages
    int ticks = 0;
    float clearRed = 0.0f, clearGreen = 0.0f, clearBlue = 0.0f;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()
};

// Whether a ViewDialog starts its view's timer 1, on which the view draws.
enum class ViewTicks { Off, EveryMillisecond };

// The dialog of buttons with a GlTestView over the placeholder, made in
// OnInitDialog as the program makes its drawing view.
class ViewDialog : public CDialog {
public:
    explicit ViewDialog(ViewTicks ticks = ViewTicks::Off) : CDialog(kButtonsDialog), viewTicks(ticks) {}

    GlTestView view;
    CRect placeholder;  // in the dialog's client coordinates

protected:
    BOOL OnInitDialog() override;

private:
    ViewTicks viewTicks;
};

// Real pointer and key input, sent through the X server with XTest.
namespace x_input {
void MoveTo(int rootX, int rootY);
void Button(int button, bool press);
void Click(int button);
void Key(const char* keysymName, bool press);
void Tap(const char* keysymName, const char* modifierName = nullptr);
}  // namespace x_input

// Waits until the X server has sent this process every event that the input
// sent so far causes, without handling them: they then wait in the queue.
void QueueSentInput();
// Waits until the X server has sent every event that the input sent so far
// causes, and the message loop has handled them all; false if the events
// still come after a few seconds. A test that expects no message shows with
// it that the input had its chance.
bool DeliverSentInput();

// Sends `window` what a window manager sends when its close box is clicked:
// a WM_PROTOCOLS client message asking for WM_DELETE_WINDOW. `display` is an
// X Display* and `window` an X Window; they are spelt plainly here so that
// this header stays free of X11's headers, whose macros clash with gtest's.
void SendWindowClose(void* display, unsigned long window);

// The screen rectangle of a window.
CRect ScreenRect(CWnd* window);
// Runs the message loop until the window's X window has the input focus, so
// that keys sent with x_input reach it; false after a few seconds.
bool WaitForInputFocus(CWnd* window);
// Moves the pointer to the middle of a window and clicks there.
void ClickOn(CWnd* window, int button = 1);

// Types text with real key presses (letters, digits, '/', '.', '-', ' ').
void TypeText(const std::string& text);
// Runs the message loop until a window with this title is shown (or, with
// `shown` false, is gone); false after a few seconds.
bool WaitForWindowTitled(const std::string& title, bool shown = true);
// Runs `action` from whichever message loop runs once a window with this
// title shows and has the keyboard focus, as a person waits for a window
// before typing into it: a chooser or message box runs a loop of its own,
// which only ends after the code that runs inside it has returned. Fails the
// test (and runs `action` anyway) when no such window takes the keys within a
// few seconds.
void WhenWindowShows(const std::string& title, std::function<void()> action);
// The same for any condition.
void WhenTrue(std::function<bool()> condition, std::function<void()> action);
