// The message box: FLTK's modal message window, titled with the main
// window's caption. Its loop is the toolkit's, so ticks keep running.

#include <FL/Fl.H>
#include <FL/fl_ask.H>

#include "platform/internal.h"
#include "platform/native_windows.h"

int AfxMessageBox(const char* text, UINT type)
{
    if (!EnsureDisplay()) {
        ReportError("Message box", "%s", text ? text : "");
        return IDOK;
    }
    CWnd* owner = AfxGetMainWnd();
    CString title;
    if (owner) owner->GetWindowText(title);
    fl_message_title(title.IsEmpty() ? "Message" : title.GetString());

    HWND ownerWindow = owner && IsLiveWindow(owner->m_hWnd) ? TopLevelOf(owner->m_hWnd) : nullptr;
    const bool ownerWasEnabled = ownerWindow && ownerWindow->enabled;
    if (ownerWindow) ownerWindow->enabled = false;
    if ((type & 0xF0) == MB_ICONERROR) {
        fl_alert("%s", text ? text : "");
    } else {
        fl_message("%s", text ? text : "");
    }
    // The owner is the active window again, as when a dialog of ours ends.
    if (IsLiveWindow(ownerWindow)) {
        ownerWindow->enabled = ownerWasEnabled;
        if (Fl_Window* native = ownerWindow->widget ? ownerWindow->widget->as_window() : nullptr) ActivateNative(native);
    }
    return IDOK;
}
