#pragma once

// Scrivel's class library: the application object, windows with static
// message tables, dialogs made from the resource templates, the system menu,
// the file dialog, message boxes and painting, with the names and behaviour of
// the Windows class library the program was first written for. It stands on
// the Windows vocabulary (platform/windows_api.h); each backend of the layer
// implements it for its system.
//
// Everything runs on one thread: messages are delivered from the one message
// loop (or a modal dialog's nested loop).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/resource_table.h"
#include "platform/windows_api.h"

// A rectangle with its size at hand.
class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
};

// A point in pixels.
class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(LONG px, LONG py) : POINT{px, py} {}
};

// A small string, as the class library's string class is used here.
class CString {
public:
    CString() = default;
    CString(const char* text) : text_(text ? text : "") {}
    BOOL LoadString(UINT id);              // string `id` from the resources; FALSE if there is none
    BOOL IsEmpty() const { return text_.empty() ? TRUE : FALSE; }
    const char* GetString() const { return text_.c_str(); }
    operator const char*() const { return text_.c_str(); }
private:
    std::string text_;
};


// ---------------------------------------------------------------------------
// Message tables
//
// Each class that takes messages has a static table made with
// BEGIN_MESSAGE_MAP(Class, Base) ... END_MESSAGE_MAP(); it sits on its
// base's table, so a lookup walks from the class to its bases. A message no
// table takes gets default processing (CWnd::DefWindowProc).

#define afx_msg

class CCmdTarget;
class CWnd;

// Calls one handler with the message's parameters unpacked for it.
using MessageHandler = LRESULT (*)(CCmdTarget& target, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry {
    UINT message;            // WM_... ; 0 ends the table
    UINT code;               // for WM_COMMAND: the notification code (BN_CLICKED, 0 for commands)
    UINT id;                 // for WM_COMMAND: the command or control identifier
    MessageHandler handler;
};

struct MessageMap {
    const MessageMap* (*base)();     // the base class's table, or nullptr at the root
    const MessageMapEntry* entries;  // ends with an entry whose message is 0
};

#define DECLARE_MESSAGE_MAP()                                  \
protected:                                                     \
    static const MessageMap* GetThisMessageMap();              \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                               \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const MessageMap* theClass::GetThisMessageMap()                          \
    {                                                                        \
        using ThisClass = theClass;                                          \
        using TheBaseClass = baseClass;                                      \
        static_assert(sizeof(ThisClass) > 0);                                \
        static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                    \
            {0, 0, 0, nullptr}};                                             \
        static const MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
        return &map;                                                         \
    }

#define ON_WM_CREATE()                                                                    \
    {WM_CREATE, 0, 0, [](CCmdTarget& target, WPARAM, LPARAM l) -> LRESULT {              \
         return static_cast<ThisClass&>(target).OnCreate(reinterpret_cast<LPCREATESTRUCT>(l)); }},
#define ON_WM_SIZE()                                                                      \
    {WM_SIZE, 0, 0, [](CCmdTarget& target, WPARAM w, LPARAM l) -> LRESULT {               \
         static_cast<ThisClass&>(target).OnSize(static_cast<UINT>(w), LOWORD(static_cast<UINT_PTR>(l)), \
                                                HIWORD(static_cast<UINT_PTR>(l)));        \
         return 0; }},
#define ON_WM_PAINT()                                                                     \
    {WM_PAINT, 0, 0, [](CCmdTarget& target, WPARAM, LPARAM) -> LRESULT {                  \
         static_cast<ThisClass&>(target).OnPaint();                                       \
         return 0; }},
#define ON_WM_TIMER()                                                                     \
    {WM_TIMER, 0, 0, [](CCmdTarget& target, WPARAM w, LPARAM) -> LRESULT {               \
         static_cast<ThisClass&>(target).OnTimer(static_cast<UINT_PTR>(w));               \
         return 0; }},
#define ON_WM_MOUSEMOVE()                                                                 \
    {WM_MOUSEMOVE, 0, 0, [](CCmdTarget& target, WPARAM w, LPARAM l) -> LRESULT {          \
         static_cast<ThisClass&>(target).OnMouseMove(static_cast<UINT>(w),                \
                                                     CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l))); \
         return 0; }},
#define ON_WM_LBUTTONUP()                                                                 \
    {WM_LBUTTONUP, 0, 0, [](CCmdTarget& target, WPARAM w, LPARAM l) -> LRESULT {          \
         static_cast<ThisClass&>(target).OnLButtonUp(static_cast<UINT>(w),                \
                                                     CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l))); \
         return 0; }},
#define ON_WM_RBUTTONUP()                                                                 \
    {WM_RBUTTONUP, 0, 0, [](CCmdTarget& target, WPARAM w, LPARAM l) -> LRESULT {          \
         static_cast<ThisClass&>(target).OnRButtonUp(static_cast<UINT>(w),                \
                                                     CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l))); \
         return 0; }},
#define ON_WM_SYSCOMMAND()                                                                \
    {WM_SYSCOMMAND, 0, 0, [](CCmdTarget& target, WPARAM w, LPARAM l) -> LRESULT {         \
         static_cast<ThisClass&>(target).OnSysCommand(static_cast<UINT>(w), l);           \
         return 0; }},
// The source is the window the right click or the key was in; the position
// is in screen coordinates, (-1, -1) when a key asked for the menu.
#define ON_WM_CONTEXTMENU()                                                               \
    {WM_CONTEXTMENU, 0, 0, [](CCmdTarget& target, WPARAM w, LPARAM l) -> LRESULT {        \
         static_cast<ThisClass&>(target).OnContextMenu(reinterpret_cast<HWND>(w),         \
                                                       CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l))); \
         return 0; }},
#define ON_WM_QUERYDRAGICON()                                                             \
    {WM_QUERYDRAGICON, 0, 0, [](CCmdTarget& target, WPARAM, LPARAM) -> LRESULT {          \
         return reinterpret_cast<LRESULT>(static_cast<ThisClass&>(target).OnQueryDragIcon()); }},
// The session asks whether it may end: TRUE lets it.
#define ON_WM_QUERYENDSESSION()                                                           \
    {WM_QUERYENDSESSION, 0, 0, [](CCmdTarget& target, WPARAM, LPARAM) -> LRESULT {        \
         return static_cast<ThisClass&>(target).OnQueryEndSession(); }},
// The session ends (`ending` TRUE) or goes on after all (FALSE). Once the
// main window's handler has returned from WM_ENDSESSION(TRUE), the layer
// ends the process: the handler is the program's last chance to keep its
// work. On Linux the layer delivers WM_QUERYENDSESSION and WM_ENDSESSION
// itself for SIGTERM, SIGHUP, SIGINT and the loss of the X connection.
#define ON_WM_ENDSESSION()                                                                \
    {WM_ENDSESSION, 0, 0, [](CCmdTarget& target, WPARAM w, LPARAM) -> LRESULT {           \
         static_cast<ThisClass&>(target).OnEndSession(static_cast<BOOL>(w));              \
         return 0; }},
// A message of the program's own (WM_APP and above), handled by
// `LRESULT memberFunction(WPARAM, LPARAM)`.
#define ON_MESSAGE(messageId, memberFunction)                                             \
    {static_cast<UINT>(messageId), 0, 0, [](CCmdTarget& target, WPARAM w, LPARAM l) -> LRESULT { \
         return (static_cast<ThisClass&>(target).*(memberFunction))(w, l); }},
// A command (menu command, or a control's notification with code 0).
#define ON_COMMAND(commandId, memberFunction)                                             \
    {WM_COMMAND, 0, static_cast<UINT>(commandId), [](CCmdTarget& target, WPARAM, LPARAM) -> LRESULT { \
         (static_cast<ThisClass&>(target).*(memberFunction))();                           \
         return 0; }},
// A push button's click.
#define ON_BN_CLICKED(controlId, memberFunction)                                          \
    {WM_COMMAND, BN_CLICKED, static_cast<UINT>(controlId),                                \
     [](CCmdTarget& target, WPARAM, LPARAM) -> LRESULT {                                  \
         (static_cast<ThisClass&>(target).*(memberFunction))();                           \
         return 0; }},

// The class library's standard Help command (F1), 57670; not a system name.
inline constexpr UINT ID_HELP = 0xE146;

// The root of every class that takes messages or commands.
class CCmdTarget {
public:
    virtual ~CCmdTarget();
    // Looks command `id` with notification `code` up in this object's table
    // chain and runs its handler; FALSE when no table takes it.
    virtual BOOL OnCmdMsg(UINT id, UINT code, WPARAM wParam, LPARAM lParam);
protected:
    // The handler for `message` in this object's table chain, or nullptr.
    const MessageMapEntry* FindMessageEntry(UINT message, UINT code, UINT id) const;
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;
};

// ---------------------------------------------------------------------------
// Menus

// A menu as the system menu uses it: a list of text entries and separators.
class CMenu {
public:
    HMENU m_hMenu = nullptr;  // the menu this object stands for
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr);  // adds an entry at the end
};

// ---------------------------------------------------------------------------
// Windows

class CWnd : public CCmdTarget {
public:
    CWnd();
    // Destroys the window, if there is one: WM_DESTROY to it and then to its
    // children, and then they are gone.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    // Creates the window. A child (WS_CHILD) gets `rect` in its parent's
    // client coordinates; a top-level window gets it in screen coordinates.
    // Delivers WM_CREATE and then the first WM_SIZE (SIZE_RESTORED, client
    // size) before it returns. FALSE when the class is unknown, there is no
    // display, or OnCreate returned -1.
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id, void* param = nullptr);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);  // handled before it returns
    // Queues the message for the window; the message loop delivers it once
    // the messages before it are handled. FALSE when there is no window.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Starts timer `id`: WM_TIMER(id) arrives every `elapseMs` (raised to at
    // least 10 ms), only when no other input waits, and never more than one
    // pending. Setting an existing id again restarts it. Returns `id`. The
    // timer runs until the window is destroyed; the window's WM_TIMER handler
    // takes the ticks, so `callback` must be nullptr.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC callback);

    void GetClientRect(LPRECT rect) const;   // (0, 0, width, height)
    void GetWindowRect(LPRECT rect) const;   // screen coordinates
    void ScreenToClient(LPRECT rect) const;
    CWnd* GetDlgItem(int id) const;          // child with that id, or nullptr
    // The window's system menu; nullptr without WS_SYSMENU. The menu is only
    // added to: `revert` must be FALSE.
    CMenu* GetSystemMenu(BOOL revert);
    BOOL IsIconic() const;                   // minimised
    HICON SetIcon(HICON icon, BOOL bigIcon); // sends WM_SETICON; returns the previous icon

    // The window procedure: looks the message up in the table chain; what no
    // table takes goes to DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default processing of the message now being handled, same parameters.
    LRESULT Default();
    // The platform's default processing of any message.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Base handlers: each is default processing, so a derived handler can
    // run it before or after its own work.
    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg BOOL OnQueryEndSession();
    afx_msg void OnEndSession(BOOL ending);
    // WM_COMMAND: the window's table chain, then the application's.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------
// Dialogs

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Builds the window from the template, sends WM_INITDIALOG (OnInitDialog),
    // puts the focus on the first tab stop, shows it centred (over its owner
    // when it has one, else on the screen), disables the owner and runs a
    // modal loop until EndDialog. Returns EndDialog's result, or -1 when the
    // window could not be made.
    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog();
    virtual void OnOK();      // EndDialog(IDOK)
    virtual void OnCancel();  // EndDialog(IDCANCEL)
    void EndDialog(int result);

    // From now on the keys of accelerator table `id` (resource_table.h) send
    // their commands to this dialog as WM_COMMAND (code 1, no control),
    // whichever of its controls has the focus, and nothing while it takes no
    // input (a modal window runs over it). False, said on stderr, when the
    // resources have no such table or the system cannot take it.
    BOOL LoadAccelTable(UINT id);

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The ways to the system menu besides its own keys: a right click on the
    // dialog's own background opens it at the pointer; Shift+F10 or the Menu
    // key, wherever the focus is in the dialog, at the top-left corner of its
    // client area. A right click anywhere else (a control, the caption) gets
    // default processing.
    afx_msg void OnContextMenu(HWND source, CPoint point);

    UINT m_templateId;
    CWnd* m_pParentWnd;

private:
    INT_PTR result_ = 0;
    bool ended_ = false;

    DECLARE_MESSAGE_MAP()
};

// The save-file dialog: the desktop's file chooser. Only saving is offered:
// `openFileDialog` must be FALSE.
class CFileDialog : public CDialog {
public:
    CFileDialog(BOOL openFileDialog, const char* defaultExtension = nullptr, const char* fileName = nullptr,
                DWORD flags = 0, const char* filter = nullptr, CWnd* parent = nullptr, DWORD structSize = 0);
    // Runs the chooser modally (the owner's ticks keep running). IDOK when a
    // file was chosen, IDCANCEL otherwise. With OFN_OVERWRITEPROMPT an
    // existing file is confirmed first; declining returns to the chooser.
    INT_PTR DoModal() override;
    // As the chooser returned it, with ".<defaultExtension>" added when the
    // name typed had no extension at all.
    CString GetPathName() const;

private:
    bool open_;
    std::string defaultExtension_;
    std::string fileName_;
    DWORD flags_;
    std::string filter_;
    std::string path_;
};

// Painting in a window's WM_PAINT handler.
class CPaintDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC();  // validates the window
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    HDC m_hDC;
private:
    CWnd* window_;
};

// ---------------------------------------------------------------------------
// The application

class CWinApp : public CCmdTarget {
public:
    // The one global application object registers itself here.
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    // Runs first, before the display is opened and before any window:
    // TRUE goes on to InitInstance; FALSE ends the program with
    // ExitInstance's status, having opened nothing (for a command line that
    // is answered without a window).
    virtual BOOL InitApplication();
    // TRUE: run the message loop while a window is shown, then
    // ExitInstance; FALSE: straight to ExitInstance.
    virtual BOOL InitInstance();
    virtual int ExitInstance();   // the process's exit code

    CWnd* m_pMainWnd = nullptr;   // forgotten when its window is destroyed
    // The program's command-line arguments after its name, in UTF-8; set
    // before InitApplication.
    std::vector<std::string> m_arguments;

    HICON LoadIcon(UINT id) const;        // icon `id` from the resources; nullptr if absent
    void SetRegistryKey(const char* key); // names a settings key; nothing is ever stored

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();          // the application object, or nullptr

// Runs the application: opens the display, then InitInstance, then the
// message loop or exit processing. main() calls it (scrivel_platform_main).
int AfxRunApplication(int argc, char** argv);

// Registers a window class with these class styles, cursor, background brush
// and icon; returns its generated name (the same name for the same values).
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                HICON icon = nullptr);
void AfxEnableControlContainer();              // nothing to enable here
// A modal message box owned by the main window, centred over it and titled
// with its caption; ticks keep running. MB_OK returns IDOK; MB_YESNO returns
// IDYES (Enter) or IDNO (Escape and the close box too).
int AfxMessageBox(const char* text, UINT type = MB_OK);

// What the layer has reported on stderr since the last call (its most recent
// reports, one a line), and forgets it: for the message box in which the
// program tells of a failure whose reason the layer saw, where no one reads
// stderr (a program started from the desktop's menu; on Windows, always).
std::string AfxTakeReportedErrors();
