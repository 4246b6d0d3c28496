// The start-up and exit the class library runs around the application
// object: InitInstance, then the message loop or straight to ExitInstance.

#include "platform/win32/internal.h"

int AfxRunApplication(int, char**)
{
    CWinApp* app = AfxGetApp();
    if (!app) {
        ReportError("Startup", "the program has no application object; define one global object of a class "
                               "derived from CWinApp");
        return 1;
    }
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
