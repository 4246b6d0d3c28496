// The save-file dialog: the system's common dialog, which adds the default
// extension to a name typed without one and asks itself before an existing
// file is replaced (OFN_OVERWRITEPROMPT), about the final name. Its nested
// loop dispatches the owner's timer ticks, so the drawing goes on meanwhile.
// It opens in the folder of the last file chosen in this run, else in the
// user's Documents: the working folder a Start-menu shortcut gives is the
// program's own, where a standard user cannot write.

#include <vector>

#include "platform/win32/internal.h"
#include "platform/win32/utf.h"

#include <commdlg.h>  // after <windows.h>, on which it stands
#include <knownfolders.h>
#include <shlobj.h>

namespace {

// "Label|pattern|Label|pattern||" becomes the system's form, with each bar a
// terminating zero (the last two end the list).
std::wstring SystemFilter(const std::string& filter)
{
    std::wstring wide = Widen(filter.c_str());
    for (wchar_t& c : wide) {
        if (c == L'|') c = L'\0';
    }
    // A filter not ended by "||" still ends the list.
    wide.push_back(L'\0');
    wide.push_back(L'\0');
    return wide;
}

// Room for the longest path the system takes.
constexpr DWORD kPathRoom = 32768;

// The folder of the last file chosen in this run; empty before the first.
std::wstring lastChosenFolder;

// The user's Documents folder; empty where the system knows none.
std::wstring DocumentsFolder()
{
    PWSTR folder = nullptr;
    std::wstring result;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &folder))) result = folder;
    CoTaskMemFree(folder);
    return result;
}

}  // namespace

INT_PTR CFileDialog::DoModal()
{
    if (open_) {
        ReportError("File dialog", "the open mode is not offered; make the dialog in save mode");
        return IDCANCEL;
    }
    // The system disables the owner while the chooser runs.
    HWND owner = ModalOwner(this, m_pParentWnd);

    const std::wstring systemFilter = SystemFilter(filter_);
    std::vector<wchar_t> path(kPathRoom, L'\0');
    const std::wstring initialName = Widen(fileName_.c_str());
    initialName.copy(path.data(), path.size() - 1);

    const std::wstring startFolder = lastChosenFolder.empty() ? DocumentsFolder() : lastChosenFolder;
    const std::wstring defaultExtension = Widen(defaultExtension_.c_str());

    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filter_.empty() ? nullptr : systemFilter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = path.data();
    request.nMaxFile = kPathRoom;
    request.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
    request.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
    request.Flags = flags_ | OFN_EXPLORER;

    if (!GetSaveFileNameW(&request)) {
        if (const DWORD error = CommDlgExtendedError()) {
            ReportError("File dialog", "the save dialog could not run (common dialog error 0x%lx)",
                        static_cast<unsigned long>(error));
        }
        return IDCANCEL;
    }
    path_ = Narrow(path.data());
    lastChosenFolder.assign(path.data(), request.nFileOffset);
    return IDOK;
}
