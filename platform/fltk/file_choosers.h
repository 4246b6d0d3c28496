#pragma once

// The two save-file choosers behind CFileDialog: the desktop's (GTK 3's
// chooser, or the desktop portal's dialog inside a sandbox or with
// GTK_USE_PORTAL=1) and FLTK's own, which stands in where GTK cannot
// show its chooser on the program's X display. Both take the same
// request and give back the path exactly as the user gave it, made absolute
// against the folder the chooser showed; CFileDialog adds the default
// extension.

#include <optional>
#include <string>
#include <vector>

#include <X11/Xlib.h>

#include "platform/windows_api.h"

struct FileFilter {
    std::string label;                  // shown as it is: "DXF Files (*.dxf)"
    std::vector<std::string> patterns;  // "*.dxf"
};

struct FileChooserRequest {
    std::string title;
    std::vector<FileFilter> filters;
    std::string folder;              // where the chooser opens
    std::string name;                // the name field's text at the start; may be a full path
    bool confirmOverwrite = false;   // the desktop's chooser asks before a file is replaced
    Window owner = 0;                // the X window (on FLTK's connection) it belongs over; 0 for none
};

// Starts GTK on first use, on the X display the program's windows are on
// (XWayland's in a Wayland session). False, said once on stderr, where GTK
// cannot show its chooser there (GDK_BACKEND names another backend or one
// that is not there); the answer holds for the rest of the run.
bool DesktopChooserAvailable();

// Runs the desktop's chooser to its end: the chosen path, or nothing when the
// user cancelled. GTK asks itself before a file is replaced. The owner's
// timers run meanwhile. Where the desktop portal's dialog is wanted
// (PortalChooserWanted), the portal's, else GTK's own.
std::optional<std::string> RunDesktopChooser(const FileChooserRequest& request);

// Whether the desktop portal is to show the Save dialog: GTK_USE_PORTAL=1, or
// inside a Flatpak sandbox, where GTK would hand its dialog to the portal.
// Asked first before GTK starts: from then on GTK itself never hands its
// chooser to the portal.
bool PortalChooserWanted();

// Asks the desktop portal (org.freedesktop.portal.FileChooser) over the
// session's D-Bus for its Save dialog, modal and transient for the owner's X
// window, and waits for its answer while the owner's timers run.
struct PortalAnswer {
    bool shown;                       // false (said on stderr) when no portal could be asked
    std::optional<std::string> path;  // the chosen path; nothing when cancelled
};
PortalAnswer RunPortalChooser(const FileChooserRequest& request);

// While a GLib loop waits for a chooser, FLTK's loop turns now and then as
// well, so that the owner's timers (the drawing's refresh ticks) go on and
// its windows repaint.
class ToolkitLoopTurns {
public:
    ToolkitLoopTurns();
    ~ToolkitLoopTurns();
    ToolkitLoopTurns(const ToolkitLoopTurns&) = delete;
    ToolkitLoopTurns& operator=(const ToolkitLoopTurns&) = delete;

private:
    unsigned source_;
};

// Runs FLTK's own chooser, centred over `owner` (the top-level window the
// request's owner shows), to its end: the chosen path, or nothing when the
// user cancelled. It asks nothing before a file is replaced. The owner's
// timers run meanwhile.
std::optional<std::string> RunToolkitChooser(const FileChooserRequest& request, HWND owner);
