// Painting: paint device contexts, validation, icons drawn while a window
// paints, and the system metrics the program asks for.

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>

#include "platform/fltk/internal.h"

namespace {

// The icon's size at 96 dpi; it grows with the desktop's scale.
constexpr int kIconSizeAt96Dpi = 32;

}  // namespace

// The toolkit repaints only what it is asked to, so a window is valid once
// its paint handler ran: validation has nothing left to do.
BOOL ValidateRect(HWND window, const RECT*) { return IsLiveWindow(window) ? TRUE : FALSE; }

CPaintDC::CPaintDC(CWnd* window) : m_hDC(window ? GetDC(window->m_hWnd) : nullptr), window_(window) {}

CPaintDC::~CPaintDC()
{
    if (window_) ValidateRect(window_->m_hWnd, nullptr);
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    const Fl_RGB_Image* image = IconImageOfSize(icon, GetSystemMetrics(SM_CXICON));
    if (!dc || !IsLiveWindow(dc->window) || !image) return FALSE;
    // Drawing is only possible while the toolkit paints the window.
    if (!dc->window->painting) return FALSE;
    const_cast<Fl_RGB_Image*>(image)->draw(x, y);
    return TRUE;
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
        return ScaledToDesktop(kIconSizeAt96Dpi);
    default:
        return 0;
    }
}
