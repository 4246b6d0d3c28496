// The save-file dialog. It runs the desktop's file chooser
// (GTK 3) where GTK can start, and FLTK's own chooser otherwise. Either opens
// in the folder of the last file chosen in this run, else in the working
// folder, so that a bare name lands there; where the working folder cannot be
// written, in the home folder. A name typed without an extension gets the
// default one.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <FL/fl_ask.H>

#include "platform/fltk/file_choosers.h"
#include "platform/fltk/internal.h"
#include "platform/fltk/native_windows.h"

namespace {

// The folder of the last file chosen in this run; "" before the first.
std::string lastChosenFolder;

// "Label|pattern;pattern|Label|pattern||": the filter string the platform's
// file dialog takes, one label and its patterns after another.
std::vector<FileFilter> ParseFilter(const std::string& filter)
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
    std::vector<FileFilter> filters;
    for (std::size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
        FileFilter entry{parts[i], {}};
        std::string pattern;
        for (char c : parts[i + 1] + ';') {
            if (c != ';') {
                pattern += c;
            } else if (!pattern.empty()) {
                entry.patterns.push_back(pattern);
                pattern.clear();
            }
        }
        filters.push_back(entry);
    }
    return filters;
}

// Whether a file can be made in `folder`. The permission check alone passes
// everything for root, so a file is made there too: an unnamed one, which
// leaves nothing behind, or where the file system has none, a named one,
// removed at once.
bool CanWriteIn(const std::string& folder)
{
    if (access(folder.c_str(), W_OK) != 0) return false;
    const int unnamed = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed >= 0) {
        close(unnamed);
        return true;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR) return false;
    std::string probe = folder + "/.scrivel-write-check-XXXXXX";
    const int named = mkstemp(probe.data());
    if (named < 0) return false;
    close(named);
    unlink(probe.c_str());
    return true;
}

std::string StartFolder()
{
    std::error_code error;
    if (!lastChosenFolder.empty() && std::filesystem::is_directory(lastChosenFolder, error)) return lastChosenFolder;
    const std::filesystem::path working = std::filesystem::current_path(error);
    if (!error && CanWriteIn(working.string())) return working.string();
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    return error ? std::string("/") : working.string();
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

// Runs the desktop's chooser, else FLTK's, to its end: the path chosen with
// the default extension added, or nothing when the user cancelled. FLTK's
// chooser asks nothing before a file is replaced, and GTK's asks about the
// name as typed, not the one with the extension added: those questions are
// asked here, about the final name, and declining goes back to the chooser
// on the name as typed.
std::optional<std::string> RunChooserAsking(FileChooserRequest request, const std::string& defaultExtension, HWND owner)
{
    const bool desktop = DesktopChooserAvailable();
    while (true) {
        const std::optional<std::string> chosen = desktop ? RunDesktopChooser(request) : RunToolkitChooser(request, owner);
        if (!chosen) return chosen;
        // FLTK's chooser gave the focus back to no one: the owner is the
        // active window again, so the keys reach the question below.
        if (!desktop) ActivateWindow(owner);
        const std::string path = WithDefaultExtension(*chosen, defaultExtension);
        const bool askedAlready = desktop && path == *chosen;
        if (!request.confirmOverwrite || askedAlready || !FileExists(path.c_str()) || ConfirmReplace(path.c_str())) {
            return path;
        }
        // The name as typed goes back into the name field, in its folder:
        // GTK puts a full path there only when that file exists.
        const std::filesystem::path typed(*chosen);
        request.folder = typed.parent_path().string();
        request.name = typed.filename().string();
    }
}

}  // namespace

INT_PTR CFileDialog::DoModal()
{
    if (open_) {
        ReportError("File dialog", "DoModal: only the save dialog is offered; construct CFileDialog with FALSE");
        return IDCANCEL;
    }
    if (!EnsureDisplay()) return IDCANCEL;

    // The owner takes no input while the chooser runs; its ticks go on.
    // The chooser gives the focus back to no one: the owner is the active
    // window again once it has gone.
    HWND owner = ModalOwner(this, m_pParentWnd);
    std::optional<std::string> chosen;
    {
        const DisabledOwner disabled(owner);
        FileChooserRequest request;
        request.title = "Save As";
        request.filters = ParseFilter(filter_);
        request.folder = StartFolder();
        request.name = fileName_;
        request.confirmOverwrite = (flags_ & OFN_OVERWRITEPROMPT) != 0;
        Fl_Window* ownerNative = owner && owner->widget ? owner->widget->as_window() : nullptr;
        request.owner = ownerNative ? fl_xid(ownerNative) : 0;
        chosen = RunChooserAsking(request, defaultExtension_, owner);
    }
    if (!chosen) return IDCANCEL;
    path_ = *chosen;
    lastChosenFolder = std::filesystem::path(path_).parent_path().string();
    return IDOK;
}
