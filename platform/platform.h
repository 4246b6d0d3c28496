#pragma once

// Scrivel's platform layer: the windows, messages, dialogs, timers, system
// menu, file dialog, message box and OpenGL contexts that the rest of the
// program is written against, with the names and behaviour of the Windows
// class library it was first written for. It runs on FLTK 1.3 and GLX; no
// FLTK or X11 name appears here, so app/ and view/ see only this header.
//
// Everything runs on one thread: messages are delivered by direct calls from
// the one message loop (or a modal dialog's nested loop).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Basic types

using BOOL = int;                 // a truth value as the class library passes it
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using WPARAM = UINT_PTR;          // first message parameter
using LPARAM = INT_PTR;           // second message parameter
using LRESULT = INT_PTR;          // what a message handler returns

// Opaque handles. Each names something the layer keeps for the object's life.
struct HWND__;   using HWND = HWND__*;      // a window
struct HDC__;    using HDC = HDC__*;        // a window's own device context
struct HGLRC__;  using HGLRC = HGLRC__*;    // an OpenGL rendering context
struct HICON__;  using HICON = HICON__*;    // an icon from the resources
struct HMENU__;  using HMENU = HMENU__*;    // a menu
struct HBRUSH__; using HBRUSH = HBRUSH__*;  // a brush (only the stock ones)
struct HCURSOR__; using HCURSOR = HCURSOR__*;  // a cursor (never set by Scrivel)
struct HGDIOBJ__; using HGDIOBJ = HGDIOBJ__*;  // a stock drawing object

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct POINT {
    LONG x;
    LONG y;
};

// A rectangle with its size at hand.
class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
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
    int GetLength() const { return static_cast<int>(text_.size()); }
    const char* GetString() const { return text_.c_str(); }
    operator const char*() const { return text_.c_str(); }
    const std::string& str() const { return text_; }
    bool operator==(const char* other) const { return text_ == (other ? other : ""); }
private:
    std::string text_;
};

inline WORD LOWORD(UINT_PTR value) { return static_cast<WORD>(value & 0xFFFF); }
inline WORD HIWORD(UINT_PTR value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
inline LPARAM MAKELPARAM(int low, int high)
{
    return static_cast<LPARAM>(static_cast<DWORD>((static_cast<DWORD>(low) & 0xFFFF) |
                                                  ((static_cast<DWORD>(high) & 0xFFFF) << 16)));
}
inline WPARAM MAKEWPARAM(int low, int high) { return static_cast<WPARAM>(static_cast<DWORD>(MAKELPARAM(low, high))); }
// Pointer positions travel as signed 16-bit values.
inline int GET_X_LPARAM(LPARAM value) { return static_cast<std::int16_t>(LOWORD(static_cast<UINT_PTR>(value))); }
inline int GET_Y_LPARAM(LPARAM value) { return static_cast<std::int16_t>(HIWORD(static_cast<UINT_PTR>(value))); }

// ---------------------------------------------------------------------------
// Messages and their constants

inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_ICONERASEBKGND = 0x0027;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;

// Key and button state in the wParam of mouse messages.
inline constexpr UINT MK_LBUTTON = 0x0001;
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;

inline constexpr UINT SIZE_RESTORED = 0;
inline constexpr UINT SIZE_MINIMIZED = 1;
inline constexpr UINT ICON_SMALL = 0;
inline constexpr UINT ICON_BIG = 1;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT ID_HELP = 0xE146;  // 57670, the standard Help command (F1)

// Menus.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
// System commands. The low four bits of a system command are the platform's.
inline constexpr UINT SC_CLOSE = 0xF060;

inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_OWNDC = 0x0020;
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

// Window styles.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_FIXEDSYS = 0x0008;
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD SS_ICON = 0x0003;
inline constexpr DWORD SS_BLACKFRAME = 0x0007;
inline constexpr DWORD SS_NOPREFIX = 0x0080;

inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_ICONERROR = 0x0010;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONINFORMATION = 0x0040;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x0002;

// ---------------------------------------------------------------------------
// Pixel formats

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the descriptor is 40 bytes, as nSize says");

inline constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
inline constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
inline constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
// Described, not asked for: a swap copies the back buffer to the screen and
// leaves the back buffer as it was.
inline constexpr DWORD PFD_SWAP_COPY = 0x00000400;
inline constexpr BYTE PFD_TYPE_RGBA = 0;
inline constexpr BYTE PFD_TYPE_COLORINDEX = 1;
inline constexpr BYTE PFD_MAIN_PLANE = 0;

// ---------------------------------------------------------------------------
// Window creation parameters, as WM_CREATE passes them in lParam

struct CREATESTRUCT {
    void* lpCreateParams;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    DWORD style;
    const char* lpszName;
    const char* lpszClass;
    DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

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
#define ON_WM_LBUTTONDOWN()                                                               \
    {WM_LBUTTONDOWN, 0, 0, [](CCmdTarget& target, WPARAM w, LPARAM l) -> LRESULT {        \
         static_cast<ThisClass&>(target).OnLButtonDown(static_cast<UINT>(w),              \
                                                       CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l))); \
         return 0; }},
#define ON_WM_RBUTTONDOWN()                                                               \
    {WM_RBUTTONDOWN, 0, 0, [](CCmdTarget& target, WPARAM w, LPARAM l) -> LRESULT {        \
         static_cast<ThisClass&>(target).OnRButtonDown(static_cast<UINT>(w),              \
                                                       CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l))); \
         return 0; }},
#define ON_WM_SYSCOMMAND()                                                                \
    {WM_SYSCOMMAND, 0, 0, [](CCmdTarget& target, WPARAM w, LPARAM l) -> LRESULT {         \
         static_cast<ThisClass&>(target).OnSysCommand(static_cast<UINT>(w), l);           \
         return 0; }},
#define ON_WM_QUERYDRAGICON()                                                             \
    {WM_QUERYDRAGICON, 0, 0, [](CCmdTarget& target, WPARAM, LPARAM) -> LRESULT {          \
         return reinterpret_cast<LRESULT>(static_cast<ThisClass&>(target).OnQueryDragIcon()); }},
#define ON_WM_DESTROY()                                                                   \
    {WM_DESTROY, 0, 0, [](CCmdTarget& target, WPARAM, LPARAM) -> LRESULT {                \
         static_cast<ThisClass&>(target).OnDestroy();                                     \
         return 0; }},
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

// The root of every class that takes messages or commands.
class CCmdTarget {
public:
    virtual ~CCmdTarget();
    // Looks command `id` with notification `code` up in this object's table
    // chain and runs its handler; FALSE when no table takes it.
    virtual BOOL OnCmdMsg(UINT id, UINT code, WPARAM wParam, LPARAM lParam);
    // The handler for `message` in this object's table chain, or nullptr.
    const MessageMapEntry* FindMessageEntry(UINT message, UINT code, UINT id) const;
protected:
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;
};

// ---------------------------------------------------------------------------
// Menus

// A menu as the system menu uses it: a list of text entries and separators.
class CMenu {
public:
    struct Item {
        UINT flags;          // MF_STRING or MF_SEPARATOR
        UINT_PTR id;         // the command value it sends (0 for a separator)
        std::string text;    // "&" marks the mnemonic
    };
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr);  // adds an entry at the end
    BOOL AppendMenuA(UINT flags, UINT_PTR id = 0, const char* text = nullptr) { return AppendMenu(flags, id, text); }
    UINT GetMenuItemCount() const;                          // number of entries, separators included
    UINT GetMenuItemID(int position) const;                 // entry's command value; 0 for a separator
    UINT GetMenuState(UINT item, UINT flags) const;         // MF_SEPARATOR or MF_STRING; (UINT)-1 if absent
    int GetMenuString(UINT item, CString& text, UINT flags) const;  // entry's text and its length
    const std::vector<Item>& Items() const { return items_; }
    void RemoveAll() { items_.clear(); }
private:
    const Item* Find(UINT item, UINT flags) const;
    std::vector<Item> items_;
};

// ---------------------------------------------------------------------------
// Windows

using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);

class CWnd : public CCmdTarget {
public:
    CWnd();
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
    BOOL DestroyWindow();  // WM_DESTROY to the window and its children, then they are gone
    HWND GetSafeHwnd() const { return m_hWnd; }
    static CWnd* FromHandle(HWND window);  // the object of a window, or nullptr

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);  // handled before it returns
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);     // handled by the message loop

    // Starts timer `id`: WM_TIMER(id) arrives every `elapseMs` (raised to at
    // least 10 ms), only when no other input waits, and never more than one
    // pending. Setting an existing id again restarts it. Returns `id`.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC callback);
    BOOL KillTimer(UINT_PTR id);

    void GetClientRect(LPRECT rect) const;   // (0, 0, width, height)
    void GetWindowRect(LPRECT rect) const;   // screen coordinates
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(LPRECT rect) const;
    CWnd* GetDlgItem(int id) const;          // child with that id, or nullptr
    int GetDlgCtrlID() const;                // this window's child id
    CWnd* GetParent() const;
    CMenu* GetSystemMenu(BOOL revert);       // the window's system menu (nullptr without WS_SYSMENU, or on revert)
    BOOL IsIconic() const;                   // minimised
    HICON SetIcon(HICON icon, BOOL bigIcon); // sends WM_SETICON; returns the previous icon
    HICON GetIcon(BOOL bigIcon) const;
    void CenterWindow(CWnd* alternateOwner = nullptr);  // over the owner, or the screen for a window without one
    BOOL ShowWindow(int command);            // SW_SHOW or SW_HIDE; returns whether it was visible
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable);          // returns whether it was disabled before
    BOOL IsWindowEnabled() const;
    void GetWindowText(CString& text) const;
    void SetWindowText(const char* text);
    CWnd* SetFocus();                        // gives this window the keyboard focus; returns the previous one
    static CWnd* GetFocus();                 // the window with the keyboard focus, or nullptr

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
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnDestroy();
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
    // Converts a rectangle from dialog units to pixels through the dialog
    // font's base units.
    void MapDialogRect(LPRECT rect) const;

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    UINT m_templateId;
    CWnd* m_pParentWnd;

private:
    INT_PTR result_ = 0;
    bool ended_ = false;

    DECLARE_MESSAGE_MAP()
};

// The save-file (or open-file) dialog: the desktop's file chooser.
class CFileDialog : public CDialog {
public:
    CFileDialog(BOOL openFileDialog, const char* defaultExtension = nullptr, const char* fileName = nullptr,
                DWORD flags = 0, const char* filter = nullptr, CWnd* parent = nullptr, DWORD structSize = 0);
    // Runs the chooser modally (the owner's ticks keep running). IDOK when a
    // file was chosen, IDCANCEL otherwise. With OFN_OVERWRITEPROMPT an
    // existing file is confirmed first; declining returns to the chooser.
    INT_PTR DoModal() override;
    CString GetPathName() const;  // exactly as the chooser returned it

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
    operator HDC() const { return m_hDC; }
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

    virtual BOOL InitInstance();  // TRUE: run the message loop; FALSE: end at once
    virtual int ExitInstance();   // the process's exit code
    virtual int Run();            // the message loop, while a window is shown; then ExitInstance

    CWnd* m_pMainWnd = nullptr;   // forgotten when its window is destroyed

    HICON LoadIcon(UINT id) const;        // icon `id` from the resources; nullptr if absent
    void SetRegistryKey(const char* key); // names a settings key; nothing is ever stored
    const char* RegistryKey() const { return registryKey_.c_str(); }

    // The default Help command handler: tells that there is no help file.
    afx_msg virtual void OnHelp();

private:
    std::string registryKey_;

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();          // the application object, or nullptr
CWnd* AfxGetMainWnd();         // the application's main window, or nullptr

// Runs the application: opens the display, then InitInstance, then the
// message loop or exit processing. main() calls it (scrivel_platform_main).
int AfxRunApplication(int argc, char** argv);

// ---------------------------------------------------------------------------
// Free functions

HGDIOBJ GetStockObject(int object);  // BLACK_BRUSH
// Registers a window class with these class styles, cursor, background brush
// and icon; returns its generated name (the same name for the same values).
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                HICON icon = nullptr);
int GetSystemMetrics(int index);               // SM_CXICON, SM_CYICON: 32
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);  // draws the 32-pixel image, while the window paints
// The window's own device context, kept for its life; with no window, the
// screen's, on which a pixel format can be chosen but not set.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);            // gives the screen's back; 1 when done
BOOL ValidateRect(HWND window, const RECT* rect);  // marks the window painted
// The pixel format that best matches `descriptor` among the display's GLX
// visuals: a positive number naming it, 0 when none fits.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
// Gives the window that visual (its own X window is made with it).
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
int GetPixelFormat(HDC dc);                    // the format set on the window, 0 if none
// Fills `descriptor` (when `size` has room) with what pixel format `format`
// really is, PFD_SWAP_COPY included; returns the number of formats, 0 on failure.
int DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* descriptor);
HGLRC wglCreateContext(HDC dc);                // a GLX context for the window's visual
BOOL wglMakeCurrent(HDC dc, HGLRC context);    // (nullptr, nullptr) unbinds
BOOL wglDeleteContext(HGLRC context);
BOOL SwapBuffers(HDC dc);
void InitCommonControls();                     // nothing to register here
void AfxEnableControlContainer();              // nothing to enable here
// A modal message box owned by the main window, centred over it and titled
// with its caption; ticks keep running. MB_OK returns IDOK; MB_YESNO returns
// IDYES (Enter) or IDNO (Escape and the close box too).
int AfxMessageBox(const char* text, UINT type = MB_OK);

// ---------------------------------------------------------------------------
// Resources. Every program links one resource table (Scrivel's is in res/),
// which the layer looks things up in by number.

enum class ControlKind {
    PushButton,         // BS_PUSHBUTTON
    DefaultPushButton,  // BS_DEFPUSHBUTTON
    BlackFrame,         // SS_BLACKFRAME
    Icon,               // SS_ICON: shows icon `iconId`
    Text,               // left-aligned static text
};

struct DialogControl {
    int id;            // -1 for none
    ControlKind kind;
    const char* text;  // label or text; nullptr for none
    UINT iconId;       // for ControlKind::Icon
    short x, y, cx, cy;  // dialog units, relative to the client area
    DWORD style;
};

struct DialogTemplate {
    UINT id;
    const char* caption;
    short x, y, cx, cy;  // dialog units; cx, cy is the client area's size
    DWORD style;
    DWORD exStyle;
    const char* fontName;
    WORD pointSize;
    WORD weight;
    BYTE italic;
    BYTE charset;
    std::span<const DialogControl> controls;  // template order, which is also Tab order
};

struct StringResource {
    UINT id;
    const char* text;
};

struct IconImage {
    int size;                 // width and height in pixels
    const char* const* xpm;   // the picture as XPM text
};

struct IconResource {
    UINT id;
    std::span<const IconImage> images;
};

struct VersionResource {
    WORD fileVersion[4];
    WORD productVersion[4];
    WORD language;   // 0x0409, US English
    WORD codePage;   // 1252
    const char* companyName;
    const char* fileDescription;
    const char* productName;
    const char* legalCopyright;
};

struct ResourceTable {
    std::span<const DialogTemplate> dialogs;
    std::span<const StringResource> strings;
    std::span<const IconResource> icons;
    const VersionResource* version;
};

// The program's resources; defined by the resource library it links.
const ResourceTable& ApplicationResources();
const DialogTemplate* FindDialogTemplate(UINT id);
const IconResource* FindIconResource(UINT id);
const char* FindString(UINT id);  // nullptr if absent
