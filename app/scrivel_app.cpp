#include "app/scrivel_app.h"

#include "app/scrivel_dlg.h"

BEGIN_MESSAGE_MAP(CScrivelApp, CWinApp)
    ON_COMMAND(ID_HELP, &CScrivelApp::OnHelp)
END_MESSAGE_MAP()

BOOL CScrivelApp::InitInstance() {
    InitCommonControls();
    CWinApp::InitInstance();
    AfxEnableControlContainer();
    // Only names where settings would go; Scrivel keeps none.
    SetRegistryKey("Local AppWizard-Generated Applications");

    CScrivelDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();

    // The dialog has closed: no message loop of our own, straight to exit.
    return FALSE;
}

void CScrivelApp::OnHelp() {
    AfxMessageBox(
        "How to draw with Scrivel\n\n"
        "1. Choose a tool (Line, Line Loop, Circle, Line Strip, Rectangle) and a colour on the "
        "left.\n"
        "2. In the black drawing area, release the left mouse button to place a point.\n"
        "3. Release the right mouse button to finish the shape at the pointer.\n\n"
        "Line, Rectangle and Circle take one left click for the start; a second left click "
        "cancels. Line Loop and Line Strip take a left click for every vertex.\n\n"
        "Save writes the drawing as a DXF file.",
        MB_OK | MB_ICONINFORMATION);
}
