#pragma once

// What the platform layer's own files share: the record behind every window
// handle and the few calls one part of the layer makes into another. Nothing
// outside platform/ includes this.

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/afx.h"
#include "platform/layer_internal.h"
#include "platform/fltk/layer_vocabulary.h"

class Fl_Widget;
class Fl_Window;
class Fl_RGB_Image;

// A window's own device context: the visual its X window is made with.
struct HDC__ {
    HWND window = nullptr;
    int pixelFormat = 0;        // the GLX visual's id, 0 until SetPixelFormat
    XVisualInfo visual{};       // valid when pixelFormat != 0
    Colormap colormap = 0;
};

enum class WindowKind {
    Client,   // made by CreateEx: its own X window (a child or a top-level window)
    Dialog,   // made from a dialog template
    Control,  // a control of a dialog template
};

// A menu: its entries in order.
struct MenuItem {
    UINT flags;        // MF_STRING or MF_SEPARATOR
    UINT_PTR id;       // the command value it sends (0 for a separator)
    std::string text;  // "&" marks the mnemonic; a tab precedes the key
};
struct HMENU__ {
    std::vector<MenuItem> items;
};

struct HWND__ {
    CWnd* wnd = nullptr;                // gets the window's messages
    std::unique_ptr<CWnd> ownedWnd;     // a control's CWnd, made by the layer
    WindowKind kind = WindowKind::Client;
    HWND parent = nullptr;              // the parent of a child window
    HWND owner = nullptr;               // the owner of a dialog
    std::vector<HWND> children;         // in creation order, which is the Tab order
    Fl_Widget* widget = nullptr;        // what shows the window
    int id = 0;
    DWORD style = 0;
    std::string text;
    bool blackBackground = false;       // the class brush is the black stock brush
    bool enabled = true;                // false while a modal dialog or box runs over it
    bool painting = false;              // inside the toolkit's drawing of this window
    std::unique_ptr<CMenu> systemMenu;  // stands for systemMenuItems once asked for
    HMENU__ systemMenuItems;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    HDC__ dc;
    std::span<const ACCEL> accelerators;  // keys that send commands (a dialog's)
};

// Sends the command of the accelerator that matches the toolkit key `key`
// with the modifiers in `state` (Fl::event_state()) to `dialog`, if any
// matches. Whether one did.
bool SendAcceleratorCommand(HWND dialog, int key, int state);

// The display. Opens it on first use; false (with a message on stderr) when
// there is none.
bool EnsureDisplay();

// Makes X errors on the layer's connection logged, never fatal, and passes
// errors on other connections to the handler installed before; a lost
// connection ends the program as the session's end does (session_end.cpp).
// Called when the display opens, and again after a library that sets its own
// process-wide handlers (GTK) has started.
void InstallXErrorHandler(Display* connection);

// The session's end (session_end.cpp): SIGTERM, SIGHUP and SIGINT, watched
// by the message loop from here on, and the X connection's loss (installed
// with the X error handler) reach the main window as WM_QUERYENDSESSION and
// WM_ENDSESSION(TRUE); then the process ends.
void WatchForSessionEnd();
void InstallConnectionLossHandler();

// The program's file name, which titles a message box without a main window.
const char* ProgramName();

// Window records.
HWND NewWindowRecord(CWnd* wnd, WindowKind kind);
void AttachChild(HWND parent, HWND child);
extern std::vector<HWND> windowsInCreationOrder;  // the live windows, oldest first
// Sends WM_DESTROY to the window and then its children, and then they are
// gone; false when the window does not exist.
bool DestroyWindowTree(HWND window);
// Where a top-level window of w x h pixels goes: centred over the client
// area of `owner` (a top-level window), or of the screen's work area without
// one, and kept on the screen. Every window of the layer opens there, rather
// than under the pointer as the toolkit's own windows do.
POINT CentredOver(HWND owner, int w, int h);
// Moves a top-level window to CentredOver its owner.
void CentreOverOwner(HWND window);


// Message delivery: the same path SendMessage takes.
LRESULT SendMessageTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Whether no dialog was made after this one.
bool IsNewestDialog(HWND window);
// Whether mouse and key input may reach this window now: it and its
// top-level window are enabled.
bool AcceptsInput(HWND window);
// Makes a top-level window the active one (its X window takes the focus),
// when it still exists.
void ActivateWindow(HWND window);
// The owner of a modal window (a dialog, a chooser, a message box) while it
// runs: from construction on it takes no input, though its ticks go on;
// afterwards it takes input as before and is the active window again, as
// on the platform when a modal window ends. `owner` may be nullptr.
class DisabledOwner {
public:
    explicit DisabledOwner(HWND owner);
    ~DisabledOwner();
    DisabledOwner(const DisabledOwner&) = delete;
    DisabledOwner& operator=(const DisabledOwner&) = delete;

private:
    HWND owner_;
    bool wasEnabled_;
};
// Screen position of a window's client area.
POINT ClientOrigin(HWND window);

// Drawing of a window's widgets by the toolkit, as WM_PAINT's default.
void PaintNative(HWND window);

// The X window a window shows in, creating it with the window's visual if
// its parent is shown already. 0 when there is none yet.
Window NativeWindowOf(HWND window, bool create);

// Timers (timers.cpp).
struct Timer {
    HWND window;
    UINT_PTR id;
    UINT intervalMs;  // after raising to the minimum
    bool due = false;
};
extern std::vector<std::unique_ptr<Timer>> timers;  // every running timer
void KillWindowTimers(HWND window);
// Messages posted with PostMessage, oldest first. Each message loop sends
// one per pass, after the timers that are due and once no input waits.
struct PostedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
extern std::deque<PostedMessage> postedMessages;
// Makes the message loop's wait return, so it delivers what is queued.
void WakeMessageLoop();

// GL (gl_context.cpp): called before a window's X window goes away.
void ReleaseWindowDrawable(HWND window);

// The system menu (system_menu.cpp): shows it at a screen position and
// sends the chosen entry as WM_SYSCOMMAND.
void ShowSystemMenu(HWND dialog, int rootX, int rootY);

// The message box (message_box.cpp): AfxMessageBox with a caption of its
// own; nullptr takes the main window's.
int ShowMessageBox(const char* text, const char* caption, UINT type);

// Icons (resources.cpp).
HICON LoadIconResource(UINT id);  // nullptr (with a message) if absent
std::vector<const Fl_RGB_Image*> IconImages(HICON icon);
const Fl_RGB_Image* IconImageOfSize(HICON icon, int size);
// Applies the window's big and small icons to its X window.
void ApplyWindowIcons(HWND window);

// The desktop's scale (desktop_dpi.cpp): the DPI the layer lays windows out
// for, the desktop's Xft.dpi else the screen's, 96 at 100 %.
int DesktopDpi();
// A size in pixels at 96 dpi, at the desktop's DPI.
int ScaledToDesktop(int pixelsAt96Dpi);
// Xft.dpi in X resources text (RESOURCE_MANAGER's), rounded; 0 when it is
// not there or no sensible DPI.
int DpiFromResources(const char* resources);
// The DPI of a screen `pixels` wide and `millimetres` wide, in steps of a
// quarter of 96 and never below 96; 96 when its size makes no sense.
int DpiOfScreen(int pixels, int millimetres);

// number * numerator / denominator, rounded to the nearest, halves away
// from zero; -1 for a zero denominator.
int MulDiv(int number, int numerator, int denominator);

// Dialog units (dialog_units.cpp).
struct BaseUnits {
    int x;
    int y;
};
BaseUnits DialogBaseUnits();  // at 96 dpi
int DialogFontSize();  // the pixel size of the dialog font at the desktop's DPI
// Converted corner by corner at 96 dpi, then scaled to the desktop's DPI.
RECT DialogUnitsToPixels(const RECT& units);

