#include "app/scrivel_app.h"

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/scrivel_dlg.h"
#include "res/scrivel_resources.h"
#include "view/opengl_control.h"

BEGIN_MESSAGE_MAP(CScrivelApp, CWinApp)
    ON_COMMAND(ID_HELP, &CScrivelApp::OnHelp)
END_MESSAGE_MAP()

BOOL CScrivelApp::InitApplication() {
    const CommandLineAnswer answer = AnswerCommandLine(m_arguments, ThisSystem());
    if (answer.request == CommandLineRequest::Run) return TRUE;
    TellCommandLineAnswer(answer);
    exitStatus = answer.exitStatus;
    return FALSE;
}

BOOL CScrivelApp::InitInstance() {
    // Before the first window: the dialogs, strings and icon are Scrivel's.
    AfxSetResourceTable(ScrivelResources());
    InitCommonControls();
    CWinApp::InitInstance();
    AfxEnableControlContainer();
    // Only names where settings would go; Scrivel keeps none.
    SetRegistryKey("Local AppWizard-Generated Applications");

    // Without OpenGL the drawing area would stay black and every saved point
    // would be 0: end before the dialog shows, saying why.
    if (!COpenGLControl::DisplayCanDraw()) {
        ReportStartFailure("its drawing area needs OpenGL, which this display does not offer");
        return FALSE;
    }

    CScrivelDlg dialog;
    m_pMainWnd = &dialog;
    if (dialog.DoModal() == -1) {
        m_pMainWnd = nullptr;
        ReportStartFailure("its main window could not be made");
    }

    // The dialog has closed: no message loop of our own, straight to exit.
    return FALSE;
}

// Said on stderr, and in a message box, which a person who started the
// program from the desktop's menu (or on Windows, where it has no console)
// sees, with the reasons the platform reported.
void CScrivelApp::ReportStartFailure(const char* what) {
    exitStatus = 1;
    const std::string reasons = AfxTakeReportedErrors();
    std::fprintf(stderr, "Scrivel: cannot start: %s%s.\n", what, reasons.empty() ? "" : " (see the message above)");
    std::fflush(stderr);
    std::string message = std::string("Scrivel cannot start: ") + what + ".";
    if (!reasons.empty()) message += "\n\n" + reasons;
    AfxMessageBox(message.c_str(), MB_OK | MB_ICONERROR);
}

int CScrivelApp::ExitInstance() { return exitStatus != 0 ? exitStatus : CWinApp::ExitInstance(); }

void CScrivelApp::OnHelp() {
    AfxMessageBox(
        "How to draw with Scrivel\n\n"
        "1. Choose a tool (Line, Line Loop, Circle, Line Strip, Rectangle) and a colour on the "
        "left.\n"
        "2. In the black drawing area, release the left mouse button to place a point.\n"
        "3. Release the right mouse button to finish the shape at the pointer.\n\n"
        "Line, Rectangle and Circle take one left click for the start; a second left click "
        "cancels. Line Loop and Line Strip take a left click for every vertex.\n\n"
        "Ctrl+Z cancels the shape in progress, else takes back the last shape drawn; Ctrl+Y "
        "or Ctrl+Shift+Z puts it back. BackSpace drops the last vertex of a Line Loop or Line "
        "Strip in progress (or cancels the shape).\n\n"
        "Save (Ctrl+S) writes the drawing as a DXF file.\n\n"
        "About Scrivel is in the window menu: right-click the window's grey background, or "
        "press Shift+F10 or the Menu key (or Alt+Space, where the desktop leaves it to "
        "Scrivel).",
        MB_OK | MB_ICONINFORMATION);
}
