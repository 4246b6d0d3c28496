// The message being handled, which CWnd::Default() passes on to default
// processing.

#include "platform/layer_internal.h"

DeliveringMessage::Message DeliveringMessage::current_ = {nullptr, 0, 0, 0};

DeliveringMessage::DeliveringMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) : saved_(current_)
{
    current_ = {window, message, wParam, lParam};
}

DeliveringMessage::~DeliveringMessage() { current_ = saved_; }

LRESULT CWnd::Default()
{
    const DeliveringMessage::Message& current = DeliveringMessage::current_;
    // Only the window whose message is being handled has one to pass on.
    if (current.window != m_hWnd) return 0;
    return DefWindowProc(current.message, current.wParam, current.lParam);
}
