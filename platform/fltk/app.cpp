// The application object and the start-up and exit the class library runs
// around it: InitInstance, then the message loop or straight to
// ExitInstance.

#include <cstring>
#include <string>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "platform/fltk/internal.h"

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

// Nothing is ever stored: the key is only named, never opened.
void CWinApp::SetRegistryKey(const char*) {}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp* AfxGetApp() { return theApp; }

CWnd* MainWindow() { return theApp ? theApp->m_pMainWnd : nullptr; }

// Common controls need no registration here, and dialogs host no control
// containers: both calls have nothing to do.
void InitCommonControls() {}
void AfxEnableControlContainer() {}

int AfxRunApplication(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app) {
        ReportError("Startup", "the program has no application object; define one global object of a class "
                               "derived from CWinApp");
        return 1;
    }
    // Desktops match windows to their .desktop entry by this class.
    if (argc > 0 && argv[0]) {
        const char* slash = std::strrchr(argv[0], '/');
        static std::string name;
        name = slash ? slash + 1 : argv[0];
        Fl_Window::default_xclass(name.c_str());
    }
    if (!EnsureDisplay()) return 1;
    if (app->InitInstance()) {
        while (Fl::first_window()) Fl::wait();
    }
    return app->ExitInstance();
}
