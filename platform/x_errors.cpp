// X protocol errors on the toolkit's connection. The layer opens the display
// itself, so Xlib's default handler, which ends the process, would otherwise
// see every error: a window that went away while the layer looked at it, or
// a property naming a window that no longer exists. Such errors are logged
// and dropped. Errors on other connections (GTK's own, once the desktop's
// file chooser has loaded it) go to whichever handler was there before.

#include <cstdio>

#include "platform/internal.h"

namespace {

Display* layerConnection = nullptr;
XErrorHandler previousHandler = nullptr;

int HandleXError(Display* display, XErrorEvent* error)
{
    if (display != layerConnection && previousHandler) return previousHandler(display, error);
    char what[160] = "";
    XGetErrorText(display, error->error_code, what, sizeof what);
    char requestNumber[32];
    std::snprintf(requestNumber, sizeof requestNumber, "%d", error->request_code);
    char request[80] = "";
    XGetErrorDatabaseText(display, "XRequest", requestNumber, requestNumber, request, sizeof request);
    ReportError("X11", "ignored error \"%s\" from request %s (resource 0x%lx)", what, request,
                error->resourceid);
    return 0;
}

}  // namespace

void InstallXErrorHandler(Display* connection)
{
    layerConnection = connection;
    XErrorHandler replaced = XSetErrorHandler(HandleXError);
    if (replaced != HandleXError) previousHandler = replaced;
}
