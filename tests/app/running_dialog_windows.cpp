#include "tests/app/running_dialog_windows.h"

#include <gtest/gtest.h>

namespace windows_test {

INT_PTR RunMainDialog(CScrivelDlg& dialog, std::vector<Step> steps)
{
    AfxGetApp()->m_pMainWnd = &dialog;
    Script script(std::move(steps), [&dialog] {
        CloseOtherWindows(dialog.m_hWnd);
        dialog.EndDialog(IDCANCEL);
    });
    const INT_PTR result = dialog.DoModal();
    EXPECT_TRUE(script.Done());
    // The main window's end posted the quit message the program ends with;
    // this process runs another dialog, so it takes the message itself.
    MSG quit;
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    return result;
}

Step WaitUntilShown(CScrivelDlg& dialog)
{
    return {"the main dialog shown and active",
            [&dialog] {
                return dialog.m_hWnd && IsWindowVisible(dialog.m_hWnd) && GetForegroundWindow() == dialog.m_hWnd;
            },
            nullptr};
}

}  // namespace windows_test
