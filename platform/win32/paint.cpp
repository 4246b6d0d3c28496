// Painting in a WM_PAINT handler: BeginPaint and EndPaint around it.

#include <unordered_map>

#include "platform/win32/internal.h"

namespace {

// What BeginPaint filled in, until EndPaint takes it back; one per paint
// device context alive.
std::unordered_map<const CPaintDC*, PAINTSTRUCT> paints;

}  // namespace

CPaintDC::CPaintDC(CWnd* window) : m_hDC(nullptr), window_(window)
{
    if (!window_) return;
    PAINTSTRUCT& paint = paints[this];
    m_hDC = BeginPaint(window_->m_hWnd, &paint);
}

CPaintDC::~CPaintDC()
{
    auto entry = paints.find(this);
    if (entry == paints.end()) return;
    if (window_) EndPaint(window_->m_hWnd, &entry->second);
    paints.erase(entry);
}
