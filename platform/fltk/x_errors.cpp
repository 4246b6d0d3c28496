// X protocol errors on the toolkit's connection. The layer opens the display
// itself, so Xlib's default handler, which ends the process, would otherwise
// see every error: a window that went away while the layer looked at it, or
// a property naming a window that no longer exists. Such errors are logged
// and dropped. Errors on other connections (GTK's own, once the desktop's
// file chooser has loaded it) go to whichever handler was there before.

#include <cstdio>

#include "platform/fltk/internal.h"

namespace {

Display* layerConnection = nullptr;
XErrorHandler previousHandler = nullptr;

// Core requests have names in Xlib's error database ("X_GetProperty");
// an extension's request is told by its major and minor opcode. No request
// may be sent from inside an error handler, so nothing is asked of the server.
void DescribeRequest(Display* display, const XErrorEvent& error, char* out, int size)
{
    char number[32];
    std::snprintf(number, sizeof number, "%d", error.request_code);
    out[0] = '\0';
    XGetErrorDatabaseText(display, "XRequest", number, "", out, size);
    if (out[0] == '\0') std::snprintf(out, static_cast<std::size_t>(size), "%d.%d of an extension",
                                      error.request_code, error.minor_code);
}

int HandleXError(Display* display, XErrorEvent* error)
{
    if (display != layerConnection && previousHandler) return previousHandler(display, error);
    char what[160] = "";
    XGetErrorText(display, error->error_code, what, sizeof what);
    char request[80];
    DescribeRequest(display, *error, request, sizeof request);
    ReportError("X11", "ignored error \"%s\" from request %s (resource 0x%lx, serial %lu)", what, request,
                error->resourceid, error->serial);
    return 0;
}

}  // namespace

void InstallXErrorHandler(Display* connection)
{
    layerConnection = connection;
    XErrorHandler replaced = XSetErrorHandler(HandleXError);
    if (replaced != HandleXError) previousHandler = replaced;
    // Losing the connection is no error to drop: the program must end.
    InstallConnectionLossHandler();
}
