// Dialogs: the window built from a template, its controls in template order
// (which is the Tab order), the modal loop, and the dialog's own defaults
// (OK and Cancel end it, Close is Cancel).

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_RGB_Image.H>

#include "platform/fltk/internal.h"
#include "platform/fltk/native_windows.h"

namespace {

RECT ControlRect(const DialogControl& control)
{
    // Converted corner by corner, as the platform does, so that adjacent
    // controls stay adjacent in pixels.
    return DialogUnitsToPixels(RECT{control.x, control.y, control.x + control.cx, control.y + control.cy});
}

Fl_Widget* MakeControlWidget(HWND window, const DialogControl& control)
{
    const RECT r = ControlRect(control);
    const int x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
    Fl_Widget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::PushButton:
        widget = new PushButton(window, x, y, w, h);
        break;
    case ControlKind::DefaultPushButton:
        widget = new DefaultPushButton(window, x, y, w, h);
        break;
    case ControlKind::BlackFrame: {
        auto* box = new Fl_Box(FL_BORDER_FRAME, x, y, w, h, nullptr);
        box->color(FL_BLACK);
        widget = box;
        break;
    }
    case ControlKind::Icon: {
        // An icon control takes the size of its icon.
        const int size = GetSystemMetrics(SM_CXICON);
        auto* box = new Fl_Box(FL_NO_BOX, x, y, size, size, nullptr);
        if (const Fl_RGB_Image* image = IconImageOfSize(LoadIconResource(control.iconId), size)) {
            box->image(const_cast<Fl_RGB_Image*>(image));
        }
        box->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
        widget = box;
        break;
    }
    case ControlKind::Text: {
        auto* box = new Fl_Box(FL_NO_BOX, x, y, w, h, nullptr);
        box->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT | FL_ALIGN_WRAP);
        widget = box;
        break;
    }
    }
    if (control.text) widget->copy_label(control.text);
    widget->labelfont(FL_HELVETICA);
    widget->labelsize(DialogFontSize());
    if (!(control.style & WS_TABSTOP)) widget->clear_visible_focus();
    if (!(control.style & WS_VISIBLE)) widget->hide();
    return widget;
}

// Makes the dialog's window and its controls; hidden, not yet initialised.
HWND BuildDialog(CDialog& dialog, const DialogTemplate& resource, HWND owner)
{
    const RECT size = DialogUnitsToPixels(RECT{0, 0, resource.cx, resource.cy});

    HWND window = NewWindowRecord(&dialog, WindowKind::Dialog);
    window->owner = owner;
    window->style = resource.style & ~WS_VISIBLE;  // visible once shown
    window->text = resource.caption ? resource.caption : "";

    Fl_Group::current(nullptr);
    auto* native = new DialogWindow(window, size.right, size.bottom);
    window->widget = native;
    native->copy_label(window->text.c_str());
    native->labelfont(FL_HELVETICA);
    native->labelsize(DialogFontSize());
    // No sizing border: the size is fixed.
    native->size_range(size.right, size.bottom, size.right, size.bottom);
    // A dialog with an owner blocks input to every other window while it runs.
    if (owner) native->set_modal();

    CREATESTRUCT create{nullptr, nullptr, nullptr, size.bottom, size.right, resource.y, resource.x,
                        resource.style, resource.caption, "#32770", resource.exStyle};
    if (SendMessageTo(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) return nullptr;
    if (!IsLiveWindow(window)) return nullptr;
    SendMessageTo(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(size.right, size.bottom));
    if (!IsLiveWindow(window)) return nullptr;

    for (const DialogControl& control : resource.controls) {
        HWND child = NewWindowRecord(nullptr, WindowKind::Control);
        child->ownedWnd = std::make_unique<CWnd>();
        child->wnd = child->ownedWnd.get();
        child->wnd->m_hWnd = child;
        child->id = control.id;
        child->style = control.style;
        child->text = control.text ? control.text : "";
        child->widget = MakeControlWidget(child, control);
        native->add(child->widget);
        AttachChild(window, child);
    }
    return window;
}

HWND FirstTabStop(HWND dialog)
{
    for (HWND child : dialog->children) {
        if ((child->style & WS_TABSTOP) && (child->style & WS_VISIBLE)) return child;
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------

INT_PTR CDialog::DoModal()
{
    const DialogTemplate* resource = TemplateToRun(m_templateId, m_hWnd);
    if (!resource || !EnsureDisplay()) return -1;

    HWND owner = ModalOwner(this, m_pParentWnd);
    ended_ = false;
    result_ = -1;
    HWND window = BuildDialog(*this, *resource, owner);
    if (!window) {
        DestroyWindowTree(m_hWnd);
        ReportError("Dialogs", "DoModal: dialog %u could not be created", m_templateId);
        return -1;
    }

    // The window is shown, centred, before WM_INITDIALOG: a child window made
    // during it (such as a view with its own visual for GL) needs its
    // parent's X window to exist.
    CentreOverOwner(window);
    window->style |= WS_VISIBLE;
    window->widget->as_window()->show();
    SetDialogFrameHints(window->widget->as_window());

    if (SendMessageTo(window, WM_INITDIALOG, 0, 0) && IsLiveWindow(window)) {
        if (HWND first = FirstTabStop(window)) first->widget->take_focus();
    }

    {
        const DisabledOwner disabled(owner);
        const RunningModal running(*this);
        while (!ended_ && IsLiveWindow(window)) Fl::wait();
    }
    DestroyWindowTree(window);
    ended_ = false;
    return result_;
}

void CDialog::EndDialog(int result)
{
    result_ = result;
    ended_ = true;
    WakeMessageLoop();
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A dialog's close is its Cancel command.
    if (message == WM_CLOSE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

