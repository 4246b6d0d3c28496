// What every dialog object is, whatever shows it: its template and owner,
// the OK and Cancel commands that end it, the table every dialog's table
// sits on, and what DoModal checks before it shows anything; and the file
// dialog's request and answer.

#include "platform/layer_internal.h"

#include <vector>

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

BOOL CDialog::OnInitDialog() { return TRUE; }

const DialogTemplate* TemplateToRun(UINT templateId, HWND running)
{
    const DialogTemplate* resource = FindDialogTemplate(templateId);
    if (!resource) {
        ReportError("Dialogs", "DoModal: the resources have no dialog template %u", templateId);
        return nullptr;
    }
    if (IsLiveWindow(running)) {
        ReportError("Dialogs", "DoModal: dialog %u is running already", templateId);
        return nullptr;
    }
    return resource;
}

namespace {

// The dialogs whose modal loops run, the innermost last.
std::vector<const CWnd*> runningModals;

}  // namespace

RunningModal::RunningModal(const CWnd& dialog) { runningModals.push_back(&dialog); }

RunningModal::~RunningModal() { runningModals.pop_back(); }

HWND ModalOwner(const CWnd* modal, CWnd* parent)
{
    // With no parent named, the innermost modal dialog that runs owns it (as
    // the class library gives a box the main window's active popup): a box
    // owned by the main window beneath it would give the main window its
    // input back when it closes, while that dialog still waits.
    if (!parent) {
        for (auto running = runningModals.rbegin(); running != runningModals.rend(); ++running) {
            if (*running != modal && IsLiveWindow((*running)->m_hWnd)) return TopLevelOf((*running)->m_hWnd);
        }
    }
    CWnd* owner = parent ? parent : MainWindow();
    return owner && owner != modal && IsLiveWindow(owner->m_hWnd) ? TopLevelOf(owner->m_hWnd) : nullptr;
}

BOOL CDialog::LoadAccelTable(UINT id)
{
    const AcceleratorResource* table = FindAccelerators(id);
    if (!table) {
        ReportError("Dialogs", "LoadAccelTable: the resources have no accelerator table %u", id);
        return FALSE;
    }
    return UseAccelerators(m_hWnd, table->keys) ? TRUE : FALSE;
}

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    {WM_INITDIALOG, 0, 0,
     [](CCmdTarget& target, WPARAM, LPARAM) -> LRESULT { return static_cast<ThisClass&>(target).OnInitDialog(); }},
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

void CDialog::OnContextMenu(HWND source, CPoint point)
{
    // Where the client area's top-left corner is on the screen.
    CRect origin;
    ScreenToClient(&origin);
    const CPoint corner(-origin.left, -origin.top);

    const bool fromKey = point.x == -1 && point.y == -1;
    if (fromKey) {
        point = corner;
    } else {
        CRect client;
        GetClientRect(&client);
        const LONG x = point.x - corner.x;
        const LONG y = point.y - corner.y;
        const bool onBackground = source == m_hWnd && x >= 0 && y >= 0 && x < client.right && y < client.bottom;
        if (!onBackground) {
            Default();
            return;
        }
    }
    TrackSystemMenu(*this, point);
}

// No extension is ever added to the chosen name, so the default extension
// goes unused.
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

std::string WithDefaultExtension(const std::string& path, const std::string& extension)
{
    const std::size_t nameStart = path.find_last_of("/\\") + 1;
    const bool typedAnExtension = path.find('.', nameStart) != std::string::npos;
    if (extension.empty() || typedAnExtension || nameStart == path.size()) return path;
    return path + "." + extension;
}

CString CFileDialog::GetPathName() const { return CString(path_.c_str()); }
