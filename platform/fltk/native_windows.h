#pragma once

// The FLTK widgets that show the layer's windows. Each keeps the handle of
// the window it shows and turns toolkit events into that window's messages;
// the handle is cleared when the window is destroyed, since the toolkit may
// delete the widget a little later.

#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>

#include "platform/fltk/internal.h"

// A window made by CreateEx: its own X window, made with the visual that
// SetPixelFormat chose, so GLX can draw in it. The toolkit never draws in it;
// an expose only sends WM_PAINT. Mouse input becomes mouse messages.
class ClientWindow : public Fl_Window {
public:
    ClientWindow(HWND window, int x, int y, int w, int h);
    void show() override;
    int handle(int event) override;
    void draw() override;
    void flush() override;
    HWND hwnd;
private:
    void SendMouse(UINT message, bool buttonUp);
};

// A dialog's top-level window. Keys that the focused control does not take
// are the dialog's: Escape (command 2), Enter (the focused or default push
// button, else command 1), F1 (the Help command), Alt+Space, Shift+F10, the
// Menu key and a right click on the background (the system menu), Alt+F4
// (system command Close), and the keys of its accelerator table
// (LoadAccelTable). Its close box sends system command Close too.
class DialogWindow : public Fl_Double_Window {
public:
    DialogWindow(HWND window, int w, int h);
    int handle(int event) override;
    void draw() override;
    void DrawControls();  // the toolkit's own drawing: WM_PAINT's default
    HWND hwnd;
private:
    bool HandleKey();
    void PressEnter();
    bool activated_ = false;
    bool rightPressed_ = false;
    bool minimised_ = false;
};

// A push button: sends BN_CLICKED to its dialog. Like the platform's push
// buttons it reacts to the left mouse button and the Space key only.
class PushButton : public Fl_Button {
public:
    PushButton(HWND window, int x, int y, int w, int h);
    int handle(int event) override;
    HWND hwnd;
};

// The default push button: as PushButton, and Enter clicks it.
class DefaultPushButton : public Fl_Return_Button {
public:
    DefaultPushButton(HWND window, int x, int y, int w, int h);
    int handle(int event) override;
    HWND hwnd;
};

// Clears the widget's handle, so that nothing reaches a destroyed window.
void DetachNative(HWND window);
// Sends a control's click to its parent as WM_COMMAND BN_CLICKED.
void SendClick(HWND control);
// Tells the window manager that a dialog's frame has a title, a system menu
// and a close box but no sizing border and no minimise or maximise box, and
// that the dialog can be moved and closed only.
void SetDialogFrameHints(Fl_Window* window);
// Gives a window's X window the input focus, as showing a window activates it
// on the platform. False while the X window is not viewable yet.
bool ActivateNative(Fl_Window* window);
