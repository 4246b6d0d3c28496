// The desktop portal's Save dialog (org.freedesktop.portal.FileChooser),
// asked over the session's D-Bus by the layer itself. GTK 3's native
// chooser hands its dialog to the portal inside a sandbox or with
// GTK_USE_PORTAL=1 (as KDE users set it to get their own dialog), but it
// names a parent window to the portal only for a GtkWindow of its own; the
// chooser's owner is an FLTK window, so the portal's dialog belonged to no
// window ("Unhandled parent window type") and was neither kept above the
// owner nor centred on it. Here the portal is told the owner's X window as
// its FileChooser interface takes it, "x11:<hex id>".

// The layer's headers first: GLib defines TRUE and FALSE as macros, which
// would clash with the layer's constants of those names.
#include "platform/fltk/file_choosers.h"
#include "platform/fltk/internal.h"

#include <gio/gio.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kFileChooserInterface = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
constexpr guint32 kPortalSuccess = 0;

// Where the portal's call stands while the layer waits for it: the Request
// object the answer comes from, listened to from before the call, so that
// no answer comes unheard.
struct PendingRequest {
    GDBusConnection* bus = nullptr;
    std::string requestPath;
    guint subscription = 0;
    bool done = false;
    std::string failure;  // the call itself failed: no portal was asked
    std::optional<std::string> path;
};

// The Request object's Response signal: (u response, a{sv} results); the
// chosen file is the first of the results' "uris".
void OnResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                gpointer data)
{
    auto* pending = static_cast<PendingRequest*>(data);
    guint32 response = 0;
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &response, &results);
    const gchar** uris = nullptr;
    if (response == kPortalSuccess && g_variant_lookup(results, "uris", "^a&s", &uris) && uris && uris[0]) {
        if (gchar* path = g_filename_from_uri(uris[0], nullptr, nullptr)) {
            pending->path = path;
            g_free(path);
        }
    }
    g_free(uris);
    g_variant_unref(results);
    pending->done = true;
}

void ListenForResponse(PendingRequest& pending)
{
    pending.subscription = g_dbus_connection_signal_subscribe(
        pending.bus, kPortalService, kRequestInterface, "Response", pending.requestPath.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NO_MATCH_RULE, &OnResponse, &pending, nullptr);
}

// The SaveFile call's reply: the Request object's path, or why no portal
// answered.
void OnCallReply(GObject* bus, GAsyncResult* result, gpointer data)
{
    auto* pending = static_cast<PendingRequest*>(data);
    GError* error = nullptr;
    GVariant* value = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
    if (!value) {
        pending->failure = error ? error->message : "no reply";
        pending->done = true;
        if (error) g_error_free(error);
        return;
    }
    const gchar* handle = nullptr;
    g_variant_get(value, "(&o)", &handle);
    // A portal older than handle tokens (version 0.9) makes a path of its own.
    if (pending->requestPath != handle) {
        g_dbus_connection_signal_unsubscribe(pending->bus, pending->subscription);
        pending->requestPath = handle;
        ListenForResponse(*pending);
    }
    g_variant_unref(value);
}

// The Request object the portal makes for a call with this token:
// /org/freedesktop/portal/desktop/request/SENDER/TOKEN, SENDER being the
// connection's unique name without its ':' and with '_' for each '.'.
std::string RequestPath(GDBusConnection* bus, const std::string& token)
{
    std::string sender = g_dbus_connection_get_unique_name(bus) + 1;
    for (char& c : sender) {
        if (c == '.') c = '_';
    }
    return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

// A filter as the portal takes it: (label, [(0, glob pattern)]).
GVariant* PortalFilter(const FileFilter& filter)
{
    GVariantBuilder patterns;
    g_variant_builder_init(&patterns, G_VARIANT_TYPE("a(us)"));
    for (const std::string& pattern : filter.patterns) g_variant_builder_add(&patterns, "(us)", 0u, pattern.c_str());
    return g_variant_new("(s@a(us))", filter.label.c_str(), g_variant_builder_end(&patterns));
}

GVariant* SaveFileOptions(const FileChooserRequest& request, const std::string& token)
{
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
    // Paths go as NUL-terminated bytes, since file names need not be UTF-8.
    g_variant_builder_add(&options, "{sv}", "current_folder", g_variant_new_bytestring(request.folder.c_str()));
    if (!request.name.empty() && request.name.front() == '/') {
        g_variant_builder_add(&options, "{sv}", "current_file", g_variant_new_bytestring(request.name.c_str()));
    } else if (!request.name.empty()) {
        g_variant_builder_add(&options, "{sv}", "current_name", g_variant_new_string(request.name.c_str()));
    }
    if (!request.filters.empty()) {
        GVariantBuilder filters;
        g_variant_builder_init(&filters, G_VARIANT_TYPE("a(sa(us))"));
        for (const FileFilter& filter : request.filters) g_variant_builder_add_value(&filters, PortalFilter(filter));
        g_variant_builder_add(&options, "{sv}", "filters", g_variant_builder_end(&filters));
        g_variant_builder_add(&options, "{sv}", "current_filter", PortalFilter(request.filters.front()));
    }
    return g_variant_builder_end(&options);
}

// The portal's parent window for the owner: "x11:<hex id>", or "" for none.
std::string ParentWindow(Window owner)
{
    if (!owner) return "";
    char text[32];
    std::snprintf(text, sizeof text, "x11:%lx", owner);
    return text;
}

}  // namespace

bool PortalChooserWanted()
{
    static const bool wanted = [] {
        const gchar* use = g_getenv("GTK_USE_PORTAL");
        const bool asked = use && use[0] == '1';
        const bool sandboxed = g_file_test("/.flatpak-info", G_FILE_TEST_EXISTS);
        // From here on the layer asks the portal itself, and GTK's own
        // chooser is what stands in when there is no portal to ask: GTK
        // must not hand that one to the portal too.
        g_unsetenv("GTK_USE_PORTAL");
        return asked || sandboxed;
    }();
    return wanted;
}

PortalAnswer RunPortalChooser(const FileChooserRequest& request)
{
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        ReportError("File dialog", "cannot reach the session's D-Bus to ask the desktop portal for its Save dialog: %s",
                    error ? error->message : "no reason given");
        if (error) g_error_free(error);
        return PortalAnswer{false, std::nullopt};
    }

    static unsigned requests = 0;
    const std::string token = "scrivel" + std::to_string(++requests);
    PendingRequest pending;
    pending.bus = bus;
    pending.requestPath = RequestPath(bus, token);
    ListenForResponse(pending);
    GVariant* parameters = g_variant_new("(ss@a{sv})", ParentWindow(request.owner).c_str(), request.title.c_str(),
                                         SaveFileOptions(request, token));
    // No timeout: the dialog stays as long as the person takes. The reply
    // comes before the answer, which ends the wait.
    g_dbus_connection_call(bus, kPortalService, kPortalPath, kFileChooserInterface, "SaveFile", parameters,
                           G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, G_MAXINT, nullptr, &OnCallReply, &pending);
    {
        const ToolkitLoopTurns turns;
        while (!pending.done) g_main_context_iteration(nullptr, TRUE);
    }
    g_dbus_connection_signal_unsubscribe(bus, pending.subscription);
    g_object_unref(bus);

    if (!pending.failure.empty()) {
        ReportError("File dialog", "the desktop portal did not show its Save dialog: %s", pending.failure.c_str());
        return PortalAnswer{false, std::nullopt};
    }
    return PortalAnswer{true, pending.path};
}
