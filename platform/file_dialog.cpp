// The save-file (and open-file) dialog: FLTK's native file chooser, which is
// the desktop's chooser where FLTK finds one (GTK) and its own otherwise.

#include <dlfcn.h>
#include <sys/stat.h>

#include <FL/Fl.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <FL/fl_ask.H>

#include "platform/internal.h"
#include "platform/native_windows.h"

namespace {

// "Label|pattern|Label|pattern||" becomes FLTK's "Label\tpattern\n...".
std::string ChooserFilter(const std::string& filter)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    std::string result;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty()) break;
        if (!result.empty()) result += '\n';
        result += parts[i] + '\t' + parts[i + 1];
    }
    return result;
}

bool FileExists(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0;
}

// Asks before an existing file is replaced; true to go ahead.
bool ConfirmReplace(const char* path)
{
    const std::string question = std::string(path) + " already exists.\nDo you want to replace it?";
    return ShowMessageBox(question.c_str(), "Confirm Save As", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The desktop's chooser is made transient for the toolkit's first window.
// Returns the viewable one, or 0.
Window ViewableWindowTransientFor(Window owner)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(fl_display, RootWindow(fl_display, fl_screen), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Window transientFor = 0;
        XWindowAttributes attributes;
        if (XGetTransientForHint(fl_display, children[i], &transientFor) && transientFor == owner &&
            XGetWindowAttributes(fl_display, children[i], &attributes) && attributes.map_state == IsViewable) {
            found = children[i];
        }
    }
    if (children) XFree(children);
    return found;
}

// While the desktop's chooser runs, FLTK turns GTK's loop instead of its
// own, so the owner's timers would stop and the drawing would freeze. A GLib
// timeout, while GLib is loaded, turns FLTK's loop now and then; with
// FLTK's own chooser GLib's loop never runs and the timeout does nothing.
// The timeout also makes the chooser the active window once it shows, as
// the layer does with its own dialogs.
class ToolkitLoopDuringDesktopChooser {
public:
    ToolkitLoopDuringDesktopChooser()
    {
        using AddTimeout = unsigned (*)(unsigned intervalMs, int (*callback)(void*), void* data);
        auto add = reinterpret_cast<AddTimeout>(dlsym(RTLD_DEFAULT, "g_timeout_add"));
        remove_ = reinterpret_cast<RemoveSource>(dlsym(RTLD_DEFAULT, "g_source_remove"));
        Fl_Window* first = Fl::first_window();
        owner_ = first ? fl_xid(first) : 0;
        if (add && remove_) source_ = add(kIntervalMs, &TurnToolkitLoop, this);
    }
    ~ToolkitLoopDuringDesktopChooser()
    {
        if (source_) remove_(source_);
    }
    ToolkitLoopDuringDesktopChooser(const ToolkitLoopDuringDesktopChooser&) = delete;
    ToolkitLoopDuringDesktopChooser& operator=(const ToolkitLoopDuringDesktopChooser&) = delete;

private:
    using RemoveSource = int (*)(unsigned source);
    static constexpr unsigned kIntervalMs = 5;
    static int TurnToolkitLoop(void* data)
    {
        auto* self = static_cast<ToolkitLoopDuringDesktopChooser*>(data);
        if (!self->activated_ && self->owner_) {
            if (Window chooser = ViewableWindowTransientFor(self->owner_)) {
                XSetInputFocus(fl_display, chooser, RevertToParent, CurrentTime);
                self->activated_ = true;
            }
        }
        Fl::check();
        return 1;  // keep the timeout
    }
    RemoveSource remove_ = nullptr;
    unsigned source_ = 0;
    Window owner_ = 0;
    bool activated_ = false;
};

void ActivateOwner(HWND owner)
{
    if (!IsLiveWindow(owner) || !owner->widget) return;
    if (Fl_Window* native = owner->widget->as_window()) ActivateNative(native);
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExtension, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent, DWORD)
    : CDialog(0, parent),
      open_(openFileDialog != FALSE),
      defaultExtension_(defaultExtension ? defaultExtension : ""),
      fileName_(fileName ? fileName : ""),
      flags_(flags),
      filter_(filter ? filter : "")
{
}

INT_PTR CFileDialog::DoModal()
{
    if (!EnsureDisplay()) return IDCANCEL;
    Fl_Native_File_Chooser chooser(open_ ? Fl_Native_File_Chooser::BROWSE_FILE
                                         : Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
    chooser.title(open_ ? "Open" : "Save As");
    const std::string filter = ChooserFilter(filter_);
    if (!filter.empty()) chooser.filter(filter.c_str());
    if (!fileName_.empty()) chooser.preset_file(fileName_.c_str());

    // The owner takes no input while the chooser runs; its ticks go on, as
    // the chooser runs the toolkit's loop.
    CWnd* ownerWnd = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    HWND owner = ownerWnd && IsLiveWindow(ownerWnd->m_hWnd) ? TopLevelOf(ownerWnd->m_hWnd) : nullptr;
    const bool ownerWasEnabled = owner && owner->enabled;
    if (owner) owner->enabled = false;

    INT_PTR result = IDCANCEL;
    while (true) {
        int outcome = 0;
        {
            const ToolkitLoopDuringDesktopChooser toolkitLoop;
            outcome = chooser.show();
        }
        // The desktop's chooser gave the focus back to no one: the owner is
        // the active window again, so the keys reach the question below.
        ActivateOwner(owner);
        if (outcome == -1) {
            ReportError("File dialog", "the file chooser failed: %s", chooser.errmsg());
            break;
        }
        if (outcome != 0) break;  // cancelled
        const char* chosen = chooser.filename();
        // The overwrite question is asked here for every chooser, so that
        // declining goes back to the chooser, on the same name.
        if (!open_ && (flags_ & OFN_OVERWRITEPROMPT) && FileExists(chosen) && !ConfirmReplace(chosen)) {
            const std::string again = chosen;
            chooser.preset_file(again.c_str());
            continue;
        }
        path_ = chosen;
        result = IDOK;
        break;
    }
    if (IsLiveWindow(owner)) owner->enabled = ownerWasEnabled;
    return result;
}

CString CFileDialog::GetPathName() const { return CString(path_.c_str()); }
