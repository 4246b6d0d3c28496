// Toolkit events turned into the layer's messages: mouse messages for
// client windows, dialog keys, push button clicks, the system menu's right
// click, and painting.

#include "platform/fltk/native_windows.h"

// Making an X window with a visual of our choosing needs the toolkit's
// window internals, as its own GL window does.
#define FL_INTERNALS
#include <FL/Fl.H>
#include <FL/x.H>

namespace {

bool IsInside(const Fl_Widget& widget, int x, int y)
{
    return x >= 0 && y >= 0 && x < widget.w() && y < widget.h();
}

// Key and button state as the platform passes it with mouse messages.
UINT MouseKeyFlags()
{
    const int state = Fl::event_state();
    UINT flags = 0;
    if (state & FL_BUTTON1) flags |= MK_LBUTTON;
    if (state & FL_BUTTON2) flags |= MK_MBUTTON;
    if (state & FL_BUTTON3) flags |= MK_RBUTTON;
    if (state & FL_SHIFT) flags |= MK_SHIFT;
    if (state & FL_CTRL) flags |= MK_CONTROL;
    return flags;
}

UINT ButtonMessage(int button, bool up)
{
    switch (button) {
    case FL_LEFT_MOUSE: return up ? WM_LBUTTONUP : WM_LBUTTONDOWN;
    case FL_MIDDLE_MOUSE: return up ? WM_MBUTTONUP : WM_MBUTTONDOWN;
    case FL_RIGHT_MOUSE: return up ? WM_RBUTTONUP : WM_RBUTTONDOWN;
    default: return 0;
    }
}

bool IsMouseButtonEvent(int event)
{
    return event == FL_PUSH || event == FL_DRAG || event == FL_RELEASE;
}

bool IsPushButton(HWND window)
{
    return window && window->kind == WindowKind::Control &&
           (dynamic_cast<PushButton*>(window->widget) || dynamic_cast<DefaultPushButton*>(window->widget));
}

}  // namespace

// ---------------------------------------------------------------------------
// ClientWindow

ClientWindow::ClientWindow(HWND window, int x, int y, int w, int h) : Fl_Window(x, y, w, h), hwnd(window)
{
    end();
    box(FL_NO_BOX);
    clear_visible_focus();
}

void ClientWindow::show()
{
    if (shown() || !hwnd) {
        Fl_Window::show();
        return;
    }
    // A child whose parent has no X window yet is made together with it.
    if (parent() && !Fl_X::i(window())) {
        set_visible();
        return;
    }
    const HDC__& dc = hwnd->dc;
    XVisualInfo* visual = dc.pixelFormat ? const_cast<XVisualInfo*>(&dc.visual) : fl_visual;
    const Colormap colormap = dc.pixelFormat ? dc.colormap : fl_colormap;
    // The class brush: the server fills the window with it, so nothing shows
    // through before the first frame is drawn.
    if (hwnd->blackBackground) fl_background_pixel = 0;
    Fl_X::make_xid(this, visual, colormap);
}

int ClientWindow::handle(int event)
{
    if (!hwnd) return Fl_Window::handle(event);
    switch (event) {
    case FL_LEAVE:
        return 1;
    case FL_ENTER:  // the pointer moved into the window: a move like any other
    case FL_MOVE:
    case FL_DRAG:
        SendMouse(WM_MOUSEMOVE, false);
        return 1;
    case FL_PUSH:
        // Taking the press makes the toolkit send the drags and the release
        // here even outside the window; SendMouse drops those, since the
        // platform gives no implicit capture.
        if (UINT message = ButtonMessage(Fl::event_button(), false)) SendMouse(message, false);
        return 1;
    case FL_RELEASE:
        if (UINT message = ButtonMessage(Fl::event_button(), true)) SendMouse(message, true);
        return 1;
    default:
        return Fl_Window::handle(event);
    }
}

void ClientWindow::SendMouse(UINT message, bool buttonUp)
{
    const int x = Fl::event_x();
    const int y = Fl::event_y();
    if (!IsInside(*this, x, y) || !AcceptsInput(hwnd)) return;
    UINT flags = MouseKeyFlags();
    // The button that went up is no longer down.
    if (buttonUp) {
        if (message == WM_LBUTTONUP) flags &= ~MK_LBUTTON;
        if (message == WM_MBUTTONUP) flags &= ~MK_MBUTTON;
        if (message == WM_RBUTTONUP) flags &= ~MK_RBUTTON;
    }
    SendMessageTo(hwnd, message, flags, MAKELPARAM(x, y));
}

void ClientWindow::draw()
{
    if (!hwnd) return;
    hwnd->painting = true;
    SendMessageTo(hwnd, WM_PAINT, 0, 0);
    if (IsLiveWindow(hwnd)) hwnd->painting = false;
}

// Nothing of the toolkit's drawing: whatever draws here (GL) owns the window.
void ClientWindow::flush() { draw(); }

// ---------------------------------------------------------------------------
// DialogWindow

DialogWindow::DialogWindow(HWND window, int w, int h) : Fl_Double_Window(w, h), hwnd(window)
{
    end();
    callback([](Fl_Widget* widget, void*) {
        // The close box (or the window manager's close): system command Close.
        auto* dialog = static_cast<DialogWindow*>(widget);
        if (dialog->hwnd && AcceptsInput(dialog->hwnd)) {
            SendMessageTo(dialog->hwnd, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(Fl::event_x_root(), Fl::event_y_root()));
        }
    });
}

int DialogWindow::handle(int event)
{
    if (!hwnd) return Fl_Double_Window::handle(event);
    switch (event) {
    case FL_KEYBOARD:
    case FL_SHORTCUT:
        // FL_KEYBOARD reaches the window after the focused control declined
        // the key; FL_SHORTCUT when no control has the focus.
        if (AcceptsInput(hwnd) && HandleKey()) return 1;
        break;
    case FL_PUSH: {
        if (Fl_Double_Window::handle(event)) return 1;  // a control took it
        rightPressed_ = Fl::event_button() == FL_RIGHT_MOUSE;
        return rightPressed_ ? 1 : 0;
    }
    case FL_RELEASE:
        if (rightPressed_ && Fl::event_button() == FL_RIGHT_MOUSE) {
            rightPressed_ = false;
            if (IsInside(*this, Fl::event_x(), Fl::event_y()) && AcceptsInput(hwnd)) {
                SendMessageTo(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                              MAKELPARAM(Fl::event_x_root(), Fl::event_y_root()));
            }
            return 1;
        }
        break;
    case FL_HIDE:
        // Hidden while still shown: minimised.
        if (shown() && !minimised_) {
            minimised_ = true;
            SendMessageTo(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        }
        break;
    case FL_SHOW:
        if (minimised_) {
            minimised_ = false;
            const int result = Fl_Double_Window::handle(event);
            SendMessageTo(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w(), h()));
            return result;
        }
        break;
    default:
        break;
    }
    return Fl_Double_Window::handle(event);
}

bool DialogWindow::HandleKey()
{
    const int key = Fl::event_key();
    const int state = Fl::event_state();
    const bool alt = state & FL_ALT;
    const bool ctrl = state & (FL_CTRL | FL_META);
    if (key == FL_Escape && !alt && !ctrl) {
        SendMessageTo(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    }
    if ((key == FL_Enter || key == FL_KP_Enter) && !alt && !ctrl) {
        PressEnter();
        return true;
    }
    if (key == FL_F + 1 && !alt && !ctrl) {
        SendMessageTo(hwnd, WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0);
        return true;
    }
    // Alt+Space is the platform's key for the system menu, but most window
    // managers take it for their own window menu before it reaches us;
    // Shift+F10 and the Menu key, the keys for a context menu, reach us on
    // every desktop.
    // The context-menu keys go the way they go on Windows, as WM_CONTEXTMENU
    // with no position.
    const bool shift = state & FL_SHIFT;
    if (key == ' ' && alt && !ctrl) {
        const POINT origin = ClientOrigin(hwnd);
        ShowSystemMenu(hwnd, origin.x, origin.y);
        return true;
    }
    if ((key == FL_F + 10 && shift && !alt && !ctrl) || (key == FL_Menu && !alt && !ctrl)) {
        SendMessageTo(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
        return true;
    }
    if (key == FL_F + 4 && alt) {
        SendMessageTo(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    // The dialog's accelerators (LoadAccelTable) come last, as on Windows,
    // where the dialog's own keys are the system's.
    return SendAcceleratorCommand(hwnd, key, state);
}

// Enter clicks the focused push button; failing that, the default push
// button; failing that, it is command 1.
void DialogWindow::PressEnter()
{
    HWND target = nullptr;
    for (HWND child : hwnd->children) {
        if (child->widget == Fl::focus() && IsPushButton(child)) target = child;
    }
    if (!target) {
        for (HWND child : hwnd->children) {
            if (dynamic_cast<DefaultPushButton*>(child->widget) && child->widget->active_r()) target = child;
        }
    }
    if (target) {
        SendClick(target);
    } else {
        SendMessageTo(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
}

void DialogWindow::draw()
{
    if (!hwnd) {
        Fl_Double_Window::draw();
        return;
    }
    // Showing a dialog makes it the active window; that can only happen once
    // its X window is viewable, which the first expose tells. A dialog shown
    // since (a modal box over this one) keeps the focus.
    if (!activated_) activated_ = !IsNewestDialog(hwnd) || ActivateNative(this);
    hwnd->painting = true;
    SendMessageTo(hwnd, WM_PAINT, 0, 0);
    if (IsLiveWindow(hwnd)) hwnd->painting = false;
}

void DialogWindow::DrawControls() { Fl_Double_Window::draw(); }

// ---------------------------------------------------------------------------
// Push buttons

PushButton::PushButton(HWND window, int x, int y, int w, int h) : Fl_Button(x, y, w, h), hwnd(window)
{
    callback([](Fl_Widget* widget, void*) { SendClick(static_cast<PushButton*>(widget)->hwnd); });
}

int PushButton::handle(int event)
{
    // Other mouse buttons do nothing to a push button, and a right click on
    // it does not reach the dialog's background either.
    if (IsMouseButtonEvent(event) && Fl::event_button() != FL_LEFT_MOUSE) return 1;
    return Fl_Button::handle(event);
}

DefaultPushButton::DefaultPushButton(HWND window, int x, int y, int w, int h)
    : Fl_Return_Button(x, y, w, h), hwnd(window)
{
    callback([](Fl_Widget* widget, void*) { SendClick(static_cast<DefaultPushButton*>(widget)->hwnd); });
}

int DefaultPushButton::handle(int event)
{
    if (IsMouseButtonEvent(event) && Fl::event_button() != FL_LEFT_MOUSE) return 1;
    return Fl_Return_Button::handle(event);
}

void SendClick(HWND control)
{
    if (!control || !IsLiveWindow(control) || !AcceptsInput(control) || !control->parent) return;
    SendMessageTo(control->parent, WM_COMMAND, MAKEWPARAM(control->id, BN_CLICKED),
                  reinterpret_cast<LPARAM>(control));
}

// ---------------------------------------------------------------------------

void DetachNative(HWND window)
{
    if (auto* client = dynamic_cast<ClientWindow*>(window->widget)) client->hwnd = nullptr;
    if (auto* dialog = dynamic_cast<DialogWindow*>(window->widget)) dialog->hwnd = nullptr;
    if (auto* button = dynamic_cast<PushButton*>(window->widget)) button->hwnd = nullptr;
    if (auto* button = dynamic_cast<DefaultPushButton*>(window->widget)) button->hwnd = nullptr;
}

void PaintNative(HWND window)
{
    if (auto* dialog = dynamic_cast<DialogWindow*>(window->widget)) dialog->DrawControls();
}

void SetDialogFrameHints(Fl_Window* window)
{
    const Window xid = fl_xid(window);
    if (!xid) return;
    // The Motif hints, which window managers read: flags, functions,
    // decorations, input mode, status.
    constexpr long kFunctionsAndDecorations = 1 | 2;
    constexpr long kMove = 4, kClose = 32;
    constexpr long kBorder = 2, kTitle = 8, kMenu = 16;
    long hints[5] = {kFunctionsAndDecorations, kMove | kClose, kBorder | kTitle | kMenu, 0, 0};
    const Atom motifHints = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(fl_display, xid, motifHints, motifHints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
}

bool ActivateNative(Fl_Window* window)
{
    const Window xid = fl_xid(window);
    if (!xid) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(fl_display, xid, &attributes) || attributes.map_state != IsViewable) return false;
    XSetInputFocus(fl_display, xid, RevertToParent, CurrentTime);
    return true;
}
