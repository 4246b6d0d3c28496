// The start-up and exit the class library runs around the application
// object: its arguments and InitApplication, then InitInstance, then the
// message loop or straight to ExitInstance.

#include <windows.h>
#include <shellapi.h>  // CommandLineToArgvW

#include <string>
#include <vector>

#include "platform/win32/internal.h"
#include "platform/win32/utf.h"

namespace {

// The arguments after the program's name, from the command line as Windows
// keeps it (UTF-16), split into words by the system: main's argv holds them
// only in the ANSI code page, which loses what it cannot spell.
std::vector<std::string> CommandLineArguments()
{
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Narrow(words[i]));
    LocalFree(words);
    return arguments;
}

}  // namespace

int AfxRunApplication(int, char**)
{
    CWinApp* app = AfxGetApp();
    if (!app) {
        ReportError("Startup", "the program has no application object; define one global object of a class "
                               "derived from CWinApp");
        return 1;
    }
    app->m_arguments = CommandLineArguments();
    if (!app->InitApplication()) return app->ExitInstance();
    if (app->InitInstance()) {
        // Runs until the main window is gone (its destruction posts the quit message).
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return app->ExitInstance();
}
