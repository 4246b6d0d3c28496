// What every dialog object is, whatever shows it: its template and owner,
// the OK and Cancel commands that end it, and the table every dialog's
// table sits on; and the file dialog's request.

#include "platform/afx.h"

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

BOOL CDialog::OnInitDialog() { return TRUE; }

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    {WM_INITDIALOG, 0, 0,
     [](CCmdTarget& target, WPARAM, LPARAM) -> LRESULT { return static_cast<ThisClass&>(target).OnInitDialog(); }},
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

// No extension is ever added to the chosen name, so the default extension
// goes unused.
CFileDialog::CFileDialog(BOOL openFileDialog, const char*, const char* fileName, DWORD flags, const char* filter,
                         CWnd* parent, DWORD)
    : CDialog(0, parent),
      open_(openFileDialog != FALSE),
      fileName_(fileName ? fileName : ""),
      flags_(flags),
      filter_(filter ? filter : "")
{
}
