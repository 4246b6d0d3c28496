// The save-file dialog. It runs the desktop's file chooser
// (GTK 3) where GTK can start, and FLTK's own chooser otherwise. Either opens
// in the folder of the last file chosen in this run, else in the working
// folder, so that a bare name lands there.

#include <sys/stat.h>
#include <unistd.h>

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

std::string StartFolder()
{
    std::error_code error;
    if (!lastChosenFolder.empty() && std::filesystem::is_directory(lastChosenFolder, error)) return lastChosenFolder;
    const std::filesystem::path working = std::filesystem::current_path(error);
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

// FLTK's chooser asks nothing before a file is replaced: the question is
// asked here, and declining goes back to the chooser on the same name.
std::optional<std::string> RunToolkitChooserAsking(FileChooserRequest request, HWND owner)
{
    while (true) {
        std::optional<std::string> chosen = RunToolkitChooser(request, owner);
        // The chooser gave the focus back to no one: the owner is the active
        // window again, so the keys reach the question below.
        ActivateWindow(owner);
        if (!chosen || !request.confirmOverwrite || !FileExists(chosen->c_str()) ||
            ConfirmReplace(chosen->c_str())) {
            return chosen;
        }
        request.name = *chosen;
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
        chosen = DesktopChooserAvailable() ? RunDesktopChooser(request) : RunToolkitChooserAsking(request, owner);
    }
    if (!chosen) return IDCANCEL;
    path_ = *chosen;
    lastChosenFolder = std::filesystem::path(path_).parent_path().string();
    return IDOK;
}
