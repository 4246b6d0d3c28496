// The start-up and exit the class library runs around the application
// object: its arguments and InitApplication, then InitInstance, then the
// message loop or straight to ExitInstance.

#include <cstring>
#include <string>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "platform/fltk/internal.h"


namespace {

std::string programName = "scrivel";

}  // namespace

const char* ProgramName() { return programName.c_str(); }

// Common controls need no registration here.
void InitCommonControls() {}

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
        programName = slash ? slash + 1 : argv[0];
        Fl_Window::default_xclass(programName.c_str());
    }
    for (int i = 1; i < argc; ++i) app->m_arguments.emplace_back(argv[i]);
    if (!app->InitApplication()) return app->ExitInstance();
    if (!EnsureDisplay()) return 1;
    WatchForSessionEnd();
    if (app->InitInstance()) {
        while (Fl::first_window()) Fl::wait();
    }
    return app->ExitInstance();
}
