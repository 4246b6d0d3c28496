// The application object: the one global object registers itself, and the
// layer finds it and its main window from anywhere.

#include "platform/layer_internal.h"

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

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

// Nothing is ever stored: the key is only named, never opened.
void CWinApp::SetRegistryKey(const char*) {}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp* AfxGetApp() { return theApp; }

// Dialogs host no control containers: nothing to enable.
void AfxEnableControlContainer() {}

CWnd* MainWindow() { return theApp ? theApp->m_pMainWnd : nullptr; }
