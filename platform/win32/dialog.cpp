// Modal dialogs from our templates. The system builds the window and its
// controls from the in-memory template and runs the modal loop (Tab, Enter
// and Escape included); the creation hook binds the dialog window to the
// CDialog, so its messages go through the tables first and the system's
// dialog procedure is their default processing.

#include "platform/win32/dialog_template.h"
#include "platform/win32/internal.h"

namespace {

// The procedure the system's dialog procedure consults. Everything the
// program handles has passed through its tables by then, so the system's
// handling is all that is left.
INT_PTR CALLBACK DialogProcedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

INT_PTR CDialog::DoModal()
{
    const DialogTemplate* resource = TemplateToRun(m_templateId, m_hWnd);
    if (!resource) return -1;
    const std::vector<WORD> memoryTemplate = BuildDialogTemplate(*resource);
    // The system disables the owner while the dialog runs.
    HWND owner = ModalOwner(this, m_pParentWnd);

    ExpectWindowFor(this, WindowRole::Dialog);
    SetLastError(0);
    const RunningModal running(*this);
    const INT_PTR result =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(memoryTemplate.data()),
                                owner, &DialogProcedure, 0);
    const DWORD error = GetLastError();
    if (StopExpectingWindow(this)) {
        ReportError("Dialogs", "DoModal: dialog %u could not be created: %s", m_templateId,
                    SystemErrorText(error).c_str());
        return -1;
    }
    return result;
}

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

// The system's dialog procedure, reached as default processing, already
// turns the close box and Alt+F4 (WM_CLOSE) into the Cancel command.
LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CWnd::DefWindowProc(message, wParam, lParam);
}

