#pragma once

// What every backend of the layer shares inside the layer. Nothing outside
// platform/ includes this.
//
// The backend contract. The shared files (application.cpp,
// dialog_objects.cpp, message_map.cpp, current_message.cpp, window_class.cpp,
// report_error.cpp, resource_lookup.cpp, main.cpp) give the application
// object and AfxEnableControlContainer, the dialog objects and what DoModal
// does before it shows anything, GetPathName, the message tables, Default()
// and the message being handled, window-class names, ReportError, and the
// resource lookup in the table the program registers (AfxSetResourceTable).
// Each backend (fltk/ on Linux, win32/ on Windows, chosen by CMakeLists.txt)
// implements the rest of afx.h:
//   - AfxRunApplication: the arguments, InitApplication, open the display,
//     InitInstance, run the loop;
//   - CWnd: construction and destruction, CreateEx (WM_CREATE, first
//     WM_SIZE), SendMessage and PostMessage (each delivery inside a
//     DeliveringMessage), DefWindowProc, SetTimer (at least 10 ms, delivered
//     only when no input waits, one pending at most), GetClientRect,
//     GetWindowRect, ScreenToClient, GetDlgItem, GetSystemMenu, IsIconic,
//     SetIcon; mouse input as WM_MOUSEMOVE, WM_LBUTTONUP, WM_RBUTTONUP in
//     client pixels with no implicit capture;
//   - CDialog::DoModal (after TemplateToRun and ModalOwner, its loop within
//     a RunningModal: centred, owner disabled, ticks go on), EndDialog,
//     DefWindowProc; dialogs, boxes and icons at the desktop's DPI;
//   - CFileDialog::DoModal; AfxMessageBox; CMenu::AppendMenu;
//   - CPaintDC, CWinApp::LoadIcon;
//   - the calls below marked "each backend";
//   - without <windows.h>, the calls windows_api_definitions.h declares
//     (GetDC, ValidateRect, DrawIcon, pixel formats, wgl*, SwapBuffers, ...).
// Errors go through ReportError as "<origin>: <what failed>".

#include "platform/afx.h"

// Errors of the layer: "<origin>: <what failed>" on stderr.
void ReportError(const char* origin, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The application's main window, or nullptr.
CWnd* MainWindow();

// Each backend: whether `window` is a window that exists now (false for
// nullptr), and the top-level window it lives in (itself for one).
bool IsLiveWindow(HWND window);
HWND TopLevelOf(HWND window);

// Each backend: registers a window class of that (generated) name, once.
void RegisterWindowClass(const char* name, UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon);

// The message being handled, for CWnd::Default(): each delivery to a
// window's procedure runs inside one of these, which makes its message the
// current one and puts the one before back afterwards, so a handler that
// sends a message of its own still gets its own message back from Default().
class DeliveringMessage {
public:
    DeliveringMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    ~DeliveringMessage();
    DeliveringMessage(const DeliveringMessage&) = delete;
    DeliveringMessage& operator=(const DeliveringMessage&) = delete;

private:
    struct Message {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    Message saved_;
    friend class CWnd;
    static Message current_;
};

// What CDialog::DoModal checks first on every system: the dialog's template,
// or nullptr (said so) when the resources have none or the dialog `running`
// is open already.
const DialogTemplate* TemplateToRun(UINT templateId, HWND running);
// `path` with ".<extension>" added when its file name has no extension at
// all (no dot); an extension typed is kept. `extension` is CFileDialog's
// default extension, without the dot; "" adds nothing.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);
// Each backend's CDialog::DoModal holds one for the time its loop runs, so
// that a box opened meanwhile without a parent is owned by that dialog.
class RunningModal {
public:
    explicit RunningModal(const CWnd& dialog);
    ~RunningModal();
    RunningModal(const RunningModal&) = delete;
    RunningModal& operator=(const RunningModal&) = delete;
};
// The window a modal window of `modal` (a dialog, the file chooser, a
// message box) is owned by, which takes no input meanwhile: the top-level
// window of `parent`; with no parent, of the innermost modal dialog running
// (other than `modal`), else of the application's main window; nullptr when
// there is none or it is `modal` itself.
HWND ModalOwner(const CWnd* modal, CWnd* parent);

// Each backend: makes `keys` send their commands to `dialog` (see
// CDialog::LoadAccelTable). False, said through ReportError, when it cannot.
bool UseAccelerators(HWND dialog, std::span<const ACCEL> keys);

// Each backend's system_menu.cpp: shows `window`'s system menu as a popup
// with its top-left corner at a screen point, and sends the entry chosen to
// the window as WM_SYSCOMMAND.
void TrackSystemMenu(CWnd& window, POINT screen);
