// gtest first: X11's macros (None, Bool) clash with names in its headers.
#include "tests/platform/display_test.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include <GL/gl.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// Only the timer goes through the map. Commands are caught in the OnCommand override instead,
// which sees them whatever their id, without an entry for each button.
BEGIN_MESSAGE_MAP(RecordingDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL RecordingDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Recorded before the base class acts on it, so a command that ends the dialog is still in the
    // list once DoModal returns. The low word is the control or command id.
    commands.push_back(LOWORD(wParam));
    return CDialog::OnCommand(wParam, lParam);
}

void RecordingDialog::OnTimer(UINT_PTR) { ++ticks; }

// ---------------------------------------------------------------------------

BOOL GlTestView::Create(const RECT& rect, CWnd* parent)
{
    // CS_OWNDC gives the window one device context for its whole life, so the pixel format and
    // rendering context set up in OnCreate still hold when OnTimer swaps the stored one.
    const char* className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_OWNDC, nullptr,
                                                reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), nullptr);
    return CreateEx(0, className, "OpenGL", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect,
                    parent, 0);
}

BEGIN_MESSAGE_MAP(GlTestView, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

int GlTestView::OnCreate(LPCREATESTRUCT createStruct)
{
    messages.push_back(WM_CREATE);
    if (CWnd::OnCreate(createStruct) == -1) return -1;
    deviceContext = GetDC(m_hWnd);
    // The order is fixed: wglCreateContext needs a device context whose pixel format is already
    // set.
    pixelFormat = ChoosePixelFormat(deviceContext, &kTestPixelFormat);
    SetPixelFormat(deviceContext, pixelFormat, &kTestPixelFormat);
    renderingContext = wglCreateContext(deviceContext);
    // The context stays current after this returns, which is why OnSize and OnTimer can call
    // OpenGL directly.
    contextCurrentInOnCreate = wglMakeCurrent(deviceContext, renderingContext) != FALSE;
    return 0;
}

void GlTestView::OnSize(UINT type, int cx, int cy)
{
    messages.push_back(WM_SIZE);
    CWnd::OnSize(type, cx, cy);
    // An empty client area leaves the viewport as it was.
    if (cx > 0 && cy > 0) glViewport(0, 0, cx, cy);
}

void GlTestView::OnPaint()
{
    messages.push_back(WM_PAINT);
    // Nothing is drawn here, but the window must be marked as painted, or WM_PAINT would keep
    // coming.
    ValidateRect(m_hWnd, nullptr);
}

void GlTestView::OnTimer(UINT_PTR id)
{
    messages.push_back(WM_TIMER);
    ++ticks;
    // Timer 1 is the one that draws; a tick of another timer is only recorded and counted.
    if (id == 1) {
        glClearColor(clearRed, clearGreen, clearBlue, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SwapBuffers(deviceContext);
    }
    CWnd::OnTimer(id);
}

void GlTestView::OnMouseMove(UINT flags, CPoint point)
{
    messages.push_back(WM_MOUSEMOVE);
    // Moves and button releases share this list, in order of arrival, so a click after a move adds
    // to it twice.
    positions.push_back(point);
    CWnd::OnMouseMove(flags, point);
}

void GlTestView::OnLButtonUp(UINT flags, CPoint point)
{
    messages.push_back(WM_LBUTTONUP);
    positions.push_back(point);
    CWnd::OnLButtonUp(flags, point);
}

void GlTestView::OnRButtonUp(UINT flags, CPoint point)
{
    messages.push_back(WM_RBUTTONUP);
    positions.push_back(point);
    CWnd::OnRButtonUp(flags, point);
}

// ---------------------------------------------------------------------------

BOOL ViewDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetDlgItem(kPlaceholder)->GetWindowRect(&placeholder);
    // GetWindowRect gives screen coordinates, while a child window is placed in its parent's
    // client coordinates.
    ScreenToClient(&placeholder);
    view.Create(placeholder, this);
    if (viewTicks == ViewTicks::EveryMillisecond) view.SetTimer(1, 1, nullptr);
    return TRUE;
}

// ---------------------------------------------------------------------------

namespace x_input {
namespace {

}  // namespace

Display* InputDisplay()
{
    // Opened at first use and then shared by the input helpers. Being separate from the layer's
    // connection, it makes the input arrive as if from outside the program.
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

void MoveTo(int rootX, int rootY)
{
    // Screen -1 means the one the pointer is on. The XSync here, as in Button and Key, returns
    // once the server has handled the request, so successive steps keep their order.
    XTestFakeMotionEvent(InputDisplay(), -1, rootX, rootY, CurrentTime);
    XSync(InputDisplay(), False);
}

void Button(int button, bool press)
{
    XTestFakeButtonEvent(InputDisplay(), static_cast<unsigned>(button), press, CurrentTime);
    XSync(InputDisplay(), False);
}

void Click(int button)
{
    Button(button, true);
    Button(button, false);
}

void Key(const char* keysymName, bool press)
{
    // Takes keysym names, so "slash" rather than "/". A key code names a key without its shift
    // state, so a capital needs the modifier held as well.
    const KeyCode code = XKeysymToKeycode(InputDisplay(), XStringToKeysym(keysymName));
    XTestFakeKeyEvent(InputDisplay(), code, press, CurrentTime);
    XSync(InputDisplay(), False);
}

void Tap(const char* keysymName, const char* modifierName)
{
    // The modifier encloses the key: F4 with Alt_L gives Alt down, F4 down, F4 up, Alt up.
    if (modifierName) Key(modifierName, true);
    Key(keysymName, true);
    Key(keysymName, false);
    if (modifierName) Key(modifierName, false);
}

}  // namespace x_input

void QueueSentInput()
{
    // The input went out on a connection of its own: once the server has
    // answered both connections, it has sent the events the input caused.
    XSync(x_input::InputDisplay(), False);
    XSync(static_cast<Display*>(platform_test::NativeDisplay()), False);
}

bool DeliverSentInput()
{
    auto* display = static_cast<Display*>(platform_test::NativeDisplay());
    QueueSentInput();
    // False means that events were still waiting after five seconds.
    return platform_test::PumpUntil([&] { return XPending(display) == 0; }, 5.0);
}

void SendWindowClose(void* nativeDisplay, unsigned long window)
{
    auto* display = static_cast<Display*>(nativeDisplay);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the server sends the event to the client that created the window. It is a
    // request to close, as a window manager makes it, and the flush does not wait for an answer.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

CRect ScreenRect(CWnd* window)
{
    CRect rect;
    window->GetWindowRect(&rect);
    return rect;
}

bool WaitForInputFocus(CWnd* window)
{
    // Faked keys go to whichever window has the focus, so tests wait here before tapping.
    return platform_test::PumpUntil(
        [&] {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(x_input::InputDisplay(), &focus, &revert);
                    // ...and the toolkit has heard of it and put its focus on a control.
            return focus != 0 && focus == platform_test::NativeWindow(window->m_hWnd) &&
                   platform_test::FocusedWindow();
        },
        5.0);
}

void ClickOn(CWnd* window, int button)
{
    // The rectangle is in screen coordinates, as the faked motion needs. The click is only sent:
    // callers must pump before looking for its effect.
    const CRect rect = ScreenRect(window);
    x_input::MoveTo((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    x_input::Click(button);
}

void TypeText(const std::string& text)
{
    for (char c : text) {
        const std::string letter(1, c);
        if (c == '/') {
            x_input::Tap("slash");
        } else if (c == '.') {
            x_input::Tap("period");
        } else if (c == '-') {
            x_input::Tap("minus");
        } else if (c == ' ') {
            x_input::Tap("space");
        } else if (std::isupper(static_cast<unsigned char>(c))) {
            x_input::Tap(letter.c_str(), "Shift_L");
        } else {
            x_input::Tap(letter.c_str());
        }
    }
}

bool WaitForWindowTitled(const std::string& title, bool shown)
{
    return platform_test::PumpUntil(
        [&] {
            const auto titles = platform_test::ShownWindowTitles();
            // Comparing with `shown` lets one function wait both ways: with false it succeeds once
            // no shown window has the title.
            return (std::find(titles.begin(), titles.end(), title) != titles.end()) == shown;
        },
        5.0);
}

namespace {

void CheckCondition(std::function<bool()> condition, std::function<void()> action,
                    std::chrono::steady_clock::time_point deadline)
{
    if (condition()) {
        action();
        return;
    }
    if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the awaited window or state never came";
        // The action runs even after a failure, since it is usually what closes the dialog;
        // without it the modal loop would go on.
        action();
        return;
    }
    // Queues itself again instead of looping, so the event loop can turn between checks. The
    // copies are needed because this call has returned by then; the deadline stays the first one.
    platform_test::RunWhenIdle([=] { CheckCondition(condition, action, deadline); });
}

}  // namespace

void WhenTrue(std::function<bool()> condition, std::function<void()> action)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Returns at once, so whatever the condition and action refer to must live until the action
    // has run.
    platform_test::RunWhenIdle([=] { CheckCondition(condition, action, deadline); });
}

void WhenWindowShows(const std::string& title, std::function<void()> action)
{
    // The title is copied because the check outlives this call. The window must have the focus,
    // not merely be visible, so the action can type at once.
    WhenTrue([title] { return platform_test::FocusedWindowTitle() == title; }, std::move(action));
}
