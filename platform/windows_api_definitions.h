#pragma once

// Our own definitions of the Windows names the program is written in, for
// systems that have no <windows.h>: types and handles, messages and their
// constants, pixel formats, and the API calls the program makes. The layer's
// backend implements the calls. Only platform/windows_api.h includes this.

#include <cstdint>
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

inline WORD LOWORD(UINT_PTR value) { return static_cast<WORD>(value & 0xFFFF); }
inline WORD HIWORD(UINT_PTR value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
// Pointer positions travel as signed 16-bit values.
inline int GET_X_LPARAM(LPARAM value) { return static_cast<std::int16_t>(LOWORD(static_cast<UINT_PTR>(value))); }
inline int GET_Y_LPARAM(LPARAM value) { return static_cast<std::int16_t>(HIWORD(static_cast<UINT_PTR>(value))); }


// ---------------------------------------------------------------------------
// Messages and their constants

// The messages the program handles or sends.
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_QUERYENDSESSION = 0x0011;
inline constexpr UINT WM_ENDSESSION = 0x0016;
inline constexpr UINT WM_ICONERASEBKGND = 0x0027;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
// The first message number a program may give messages of its own.
inline constexpr UINT WM_APP = 0x8000;

inline constexpr UINT SIZE_MINIMIZED = 1;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr UINT BN_CLICKED = 0;

// Accelerator tables: a key (a virtual-key code with FVIRTKEY) and the
// modifiers that must be down with it, and the command it sends.
struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;
inline constexpr WORD VK_BACK = 0x08;

// Menus.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_SEPARATOR = 0x0800;

inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_OWNDC = 0x0020;

// Window styles.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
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


using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);

// ---------------------------------------------------------------------------
// API calls

HGDIOBJ GetStockObject(int object);  // BLACK_BRUSH
int GetSystemMetrics(int index);               // SM_CXICON, SM_CYICON: 32 at 96 dpi
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);  // draws it SM_CXICON pixels large, while the window paints
// The window's own device context, kept for its life; with no window, the
// screen's, on which a pixel format can be chosen but not set.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);            // gives the screen's back; 1 when done
BOOL ValidateRect(HWND window, const RECT* rect);  // marks the window painted
// The RGBA pixel format that best matches `descriptor` among those the
// display offers: a positive number naming it, 0 when none fits.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
// Gives the window that pixel format; a window takes one format for its life.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
// Fills `descriptor` (when `size` has room) with what pixel format `format`
// really is, PFD_SWAP_COPY included; returns the number of formats, 0 on failure.
int DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* descriptor);
HGLRC wglCreateContext(HDC dc);                // a context for the window's pixel format
BOOL wglMakeCurrent(HDC dc, HGLRC context);    // (nullptr, nullptr) unbinds
BOOL wglDeleteContext(HGLRC context);
BOOL SwapBuffers(HDC dc);
void InitCommonControls();                     // nothing to register here

