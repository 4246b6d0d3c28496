// The application object and the start-up and exit the class library runs
// around it: InitInstance, then the message loop or straight to
// ExitInstance.

#include "platform/win32/internal.h"

namespace {

CWinApp* theApp = nullptr;

}  // namespace

CWinApp::CWinApp(const char*)
{
    if (theApp) {
        ReportError("Startup", "a second application object was made; the first one stays the application");
        return;
    }
    theApp = this;
}

CWinApp::~CWinApp()
{
    if (theApp == this) theApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

// Runs until the main window is gone (its destruction posts the quit message).
int CWinApp::Run()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return ExitInstance();
}

void CWinApp::SetRegistryKey(const char* key) { registryKey_ = key ? key : ""; }

void CWinApp::OnHelp() { AfxMessageBox("There is no help file for this program.", MB_ICONINFORMATION); }

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp* AfxGetApp() { return theApp; }

CWnd* AfxGetMainWnd() { return theApp ? theApp->m_pMainWnd : nullptr; }

// Dialogs host no control containers: nothing to enable.
void AfxEnableControlContainer() {}

int AfxRunApplication(int, char**)
{
    CWinApp* app = AfxGetApp();
    if (!app) {
        ReportError("Startup", "the program has no application object; define one global object of a class "
                               "derived from CWinApp");
        return 1;
    }
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
