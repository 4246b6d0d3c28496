// The desktop's file chooser: GTK 3's native chooser, shown in this process
// beside FLTK, on an X connection of its own; inside a sandbox or with
// GTK_USE_PORTAL=1 the desktop portal's dialog instead, which the layer asks
// for itself (portal_file_chooser.cpp), and GTK's where no portal answers.
// GTK starts with the first chooser, on the X display the program's windows are
// on (in a Wayland session that is XWayland's, never the compositor itself),
// so that the chooser belongs over its owner; its loop turns only while a
// chooser is open.

// The layer's headers first: GLib defines TRUE and FALSE as macros, which
// would clash with the layer's constants of those names.
#include "platform/fltk/file_choosers.h"
#include "platform/fltk/internal.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <string>

namespace {

// The top-level window a widget signal's emission hook was called for, if
// its instance is one.
GtkWindow* TopLevelWindow(const GValue* parameters)
{
    GObject* instance = static_cast<GObject*>(g_value_get_object(&parameters[0]));
    if (!GTK_IS_WINDOW(instance)) return nullptr;
    GtkWindow* window = GTK_WINDOW(instance);
    return gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL ? window : nullptr;
}

// GTK's own dialog knows nothing of the owner, an FLTK window on another X
// connection. While the chooser runs, each top-level window GTK makes for it
// without a parent of its own is made transient for the owner and placed over
// its middle as it is realized, before a window manager sees it; every
// top-level window GTK shows (the chooser, its replace question) takes the
// keyboard focus once it is on the screen, as the platform activates a
// window it shows; and when the question goes, the chooser under it takes
// the focus back. All of it goes through GDK, on GDK's own connection, with
// GDK's trapping of X errors. It also tells which GTK window is to have the
// keys: the one shown last, from the moment GTK maps it (before the server
// has shown it and GTK has moved the focus), and when the question goes, the
// chooser under it.
class OwnerOfGtkWindows {
public:
    explicit OwnerOfGtkWindows(Window owner)
    {
        GdkDisplay* display = gdk_display_get_default();
        if (owner && GDK_IS_X11_DISPLAY(display)) owner_ = gdk_x11_window_foreign_new_for_display(display, owner);
        realizeHook_ = g_signal_add_emission_hook(RealizeSignal(), 0, &OnRealize, this, nullptr);
        mapHook_ = g_signal_add_emission_hook(MapSignal(), 0, &OnMap, this, nullptr);
        mapEventHook_ = g_signal_add_emission_hook(MapEventSignal(), 0, &OnMapEvent, this, nullptr);
        unmapHook_ = g_signal_add_emission_hook(UnmapSignal(), 0, &OnUnmap, this, nullptr);
    }
    ~OwnerOfGtkWindows()
    {
        g_signal_remove_emission_hook(RealizeSignal(), realizeHook_);
        g_signal_remove_emission_hook(MapSignal(), mapHook_);
        g_signal_remove_emission_hook(MapEventSignal(), mapEventHook_);
        g_signal_remove_emission_hook(UnmapSignal(), unmapHook_);
        if (owner_) g_object_unref(owner_);
    }
    OwnerOfGtkWindows(const OwnerOfGtkWindows&) = delete;
    OwnerOfGtkWindows& operator=(const OwnerOfGtkWindows&) = delete;

    // The GTK window that is to have the keys, or none while none is shown.
    GtkWindow* WindowWithTheKeys() const { return withTheKeys_; }

private:
    static guint RealizeSignal() { return g_signal_lookup("realize", GTK_TYPE_WIDGET); }
    static guint MapSignal() { return g_signal_lookup("map", GTK_TYPE_WIDGET); }
    static guint MapEventSignal() { return g_signal_lookup("map-event", GTK_TYPE_WIDGET); }
    static guint UnmapSignal() { return g_signal_lookup("unmap", GTK_TYPE_WIDGET); }

    static void Focus(GtkWindow* window)
    {
        if (GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window))) gdk_window_focus(native, GDK_CURRENT_TIME);
    }

    // The realize signal's own handler has made the GDK window by now:
    // emission hooks run after a run-first signal's class handler.
    static gboolean OnRealize(GSignalInvocationHint*, guint, const GValue* parameters, gpointer data)
    {
        auto* self = static_cast<OwnerOfGtkWindows*>(data);
        GtkWindow* window = TopLevelWindow(parameters);
        GdkWindow* native = window ? gtk_widget_get_window(GTK_WIDGET(window)) : nullptr;
        if (native && self->owner_ && !gtk_window_get_transient_for(window)) {
            gdk_window_set_transient_for(native, self->owner_);
            int ownerX = 0, ownerY = 0, width = 0, height = 0;
            gdk_window_get_origin(self->owner_, &ownerX, &ownerY);
            gtk_window_get_size(window, &width, &height);
            gtk_window_move(window, ownerX + (gdk_window_get_width(self->owner_) - width) / 2,
                            ownerY + (gdk_window_get_height(self->owner_) - height) / 2);
        }
        return TRUE;  // keep the hook
    }

    static gboolean OnMap(GSignalInvocationHint*, guint, const GValue* parameters, gpointer data)
    {
        if (GtkWindow* window = TopLevelWindow(parameters)) static_cast<OwnerOfGtkWindows*>(data)->withTheKeys_ = window;
        return TRUE;  // keep the hook
    }

    static gboolean OnMapEvent(GSignalInvocationHint*, guint, const GValue* parameters, gpointer)
    {
        if (GtkWindow* window = TopLevelWindow(parameters)) Focus(window);
        return TRUE;  // keep the hook
    }

    static gboolean OnUnmap(GSignalInvocationHint*, guint, const GValue* parameters, gpointer data)
    {
        auto* self = static_cast<OwnerOfGtkWindows*>(data);
        GtkWindow* window = TopLevelWindow(parameters);
        GtkWindow* parent = window ? gtk_window_get_transient_for(window) : nullptr;
        const bool parentShown = parent && gtk_widget_get_mapped(GTK_WIDGET(parent));
        if (parentShown) Focus(parent);
        if (window && window == self->withTheKeys_) self->withTheKeys_ = parentShown ? parent : nullptr;
        return TRUE;  // keep the hook
    }

    GdkWindow* owner_ = nullptr;
    GtkWindow* withTheKeys_ = nullptr;
    gulong realizeHook_ = 0;
    gulong mapHook_ = 0;
    gulong mapEventHook_ = 0;
    gulong unmapHook_ = 0;
};

// Return in a chooser's name field saves, whenever it comes. GTK's own way
// loses it twice over:
// - GTK makes the Save button usable only a moment after the name changes
//   (a fifth of a second, longer on a busy machine), and Return does nothing
//   before then.
// - Once the button is usable, Return presses it from the keyboard: a press
//   held for a quarter of a second under a keyboard grab, which GTK cancels
//   when another grab comes meanwhile. The name field's list of completions
//   pops up with a grab of its own when the folder typed has been read, often
//   just after a Return that follows the name at once (the name of an
//   existing file matches, so the list has something to show): the press is
//   cancelled, and neither the save nor the replace question follows.
// So the name field no longer hands Return to the dialog's default button:
// the Return clicks Save itself, at once when the button is usable, or as
// soon as the chooser makes it usable, unless the name was changed
// meanwhile. The chooser's own checks (the replace question among them)
// decide as ever.
class ReturnInTheNameFieldSaves {
public:
    ReturnInTheNameFieldSaves()
        : entryClass_(g_type_class_ref(GTK_TYPE_ENTRY)),
          activateHook_(g_signal_add_emission_hook(ActivateSignal(), 0, &OnActivate, nullptr, nullptr))
    {
    }
    ~ReturnInTheNameFieldSaves()
    {
        g_signal_remove_emission_hook(ActivateSignal(), activateHook_);
        g_type_class_unref(entryClass_);
    }
    ReturnInTheNameFieldSaves(const ReturnInTheNameFieldSaves&) = delete;
    ReturnInTheNameFieldSaves& operator=(const ReturnInTheNameFieldSaves&) = delete;

private:
    static guint ActivateSignal() { return g_signal_lookup("activate", GTK_TYPE_ENTRY); }

    // The chooser's name field is an entry of GTK's own type, which completes
    // file names; the chooser's other entries (the search, a new folder's
    // name) are plain ones.
    static bool IsNameField(GtkWidget* field)
    {
        const GType nameFieldType = g_type_from_name("GtkFileChooserEntry");
        return nameFieldType && g_type_is_a(G_OBJECT_TYPE(field), nameFieldType);
    }

    // Emission hooks run before the handlers of a run-last signal such as
    // the entry's activate, whose own handler would press the default button.
    static gboolean OnActivate(GSignalInvocationHint*, guint, const GValue* parameters, gpointer)
    {
        auto* field = static_cast<GtkWidget*>(g_value_get_object(&parameters[0]));
        GtkWidget* dialog = gtk_widget_get_ancestor(field, GTK_TYPE_FILE_CHOOSER_DIALOG);
        GtkWidget* chooser = gtk_widget_get_ancestor(field, GTK_TYPE_FILE_CHOOSER_WIDGET);
        GtkWidget* save = dialog ? gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT) : nullptr;
        if (!chooser || !save || !IsNameField(field)) return TRUE;  // keep the hook
        gtk_entry_set_activates_default(GTK_ENTRY(field), FALSE);
        ForgetEarlierReturn(save);
        if (gtk_entry_get_text_length(GTK_ENTRY(field)) == 0) return TRUE;
        if (gtk_widget_is_sensitive(save)) {
            gtk_button_clicked(GTK_BUTTON(save));
        } else {
            PressWhenUsable(save, field);
        }
        return TRUE;
    }

    // A Return that waits for the Save button, with the name it was pressed on.
    struct WaitingReturn {
        GtkWidget* field;  // cleared by GLib if the field goes first
        std::string name;
    };

    // Only the newest Return counts.
    static void ForgetEarlierReturn(GtkWidget* save)
    {
        g_signal_handlers_disconnect_matched(save, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                             reinterpret_cast<gpointer>(&OnSaveSensitivity), nullptr);
    }

    static void PressWhenUsable(GtkWidget* save, GtkWidget* field)
    {
        auto* waiting = new WaitingReturn{field, gtk_entry_get_text(GTK_ENTRY(field))};
        g_object_add_weak_pointer(G_OBJECT(field), reinterpret_cast<gpointer*>(&waiting->field));
        g_signal_connect_data(save, "notify::sensitive", G_CALLBACK(&OnSaveSensitivity), waiting, &ForgetWaitingReturn,
                              GConnectFlags(0));
    }

    static void OnSaveSensitivity(GtkWidget* save, GParamSpec*, gpointer data)
    {
        if (!gtk_widget_is_sensitive(save)) return;
        const auto* waiting = static_cast<const WaitingReturn*>(data);
        const bool nameUnchanged = waiting->field && waiting->name == gtk_entry_get_text(GTK_ENTRY(waiting->field));
        g_signal_handlers_disconnect_by_data(save, data);  // frees `waiting`
        if (nameUnchanged) gtk_button_clicked(GTK_BUTTON(save));
    }

    static void ForgetWaitingReturn(gpointer data, GClosure*)
    {
        auto* waiting = static_cast<WaitingReturn*>(data);
        if (waiting->field) {
            g_object_remove_weak_pointer(G_OBJECT(waiting->field), reinterpret_cast<gpointer*>(&waiting->field));
        }
        delete waiting;
    }

    gpointer entryClass_;
    gulong activateHook_;
};

// Keys typed while a chooser window comes onto the screen are not lost. Until
// GTK has seen the window mapped and moved the keyboard focus to it (later
// still when the owner's refresh tick is drawing a large drawing), the X
// server sends the keys to the owner, which is disabled. As the platform
// hands keys typed ahead to the window that takes the focus, each key that
// reaches one of the program's own windows while a GTK window is on the
// screen is handed to the GTK window that is to have the keys (see
// OwnerOfGtkWindows), in the order typed: FLTK's connection is read before
// GDK's whenever both have input, and a handed key joins the back of GDK's
// queue.
class KeysTypedAheadGoToTheChooser {
public:
    explicit KeysTypedAheadGoToTheChooser(const OwnerOfGtkWindows& owned)
        : owned_(owned),
          toolkitInput_(g_unix_fd_add_full(G_PRIORITY_HIGH, ConnectionNumber(fl_display), G_IO_IN,
                                           &TurnToolkitLoopOnInput, nullptr, nullptr))
    {
        Fl::add_system_handler(&OnToolkitEvent, this);
    }
    ~KeysTypedAheadGoToTheChooser()
    {
        Fl::remove_system_handler(&OnToolkitEvent);
        g_source_remove(toolkitInput_);
    }
    KeysTypedAheadGoToTheChooser(const KeysTypedAheadGoToTheChooser&) = delete;
    KeysTypedAheadGoToTheChooser& operator=(const KeysTypedAheadGoToTheChooser&) = delete;

private:
    static gboolean TurnToolkitLoopOnInput(gint, GIOCondition, gpointer)
    {
        Fl::check();
        return G_SOURCE_CONTINUE;
    }

    static int OnToolkitEvent(void* event, void* data)
    {
        const auto* self = static_cast<const KeysTypedAheadGoToTheChooser*>(data);
        const auto* x = static_cast<const XEvent*>(event);
        if (x->type != KeyPress && x->type != KeyRelease) return 0;
        GtkWindow* withTheKeys = self->owned_.WindowWithTheKeys();
        GdkWindow* target = withTheKeys ? gtk_widget_get_window(GTK_WIDGET(withTheKeys)) : nullptr;
        if (!target) return 0;
        HandOver(x->xkey, target);
        return 1;  // the disabled owner does not see it
    }

    // The key as GDK would have made it from the server's event: the same
    // key code, modifiers and time, the key's symbol by the same keymap.
    static void HandOver(const XKeyEvent& key, GdkWindow* target)
    {
        GdkDisplay* display = gdk_window_get_display(target);
        GdkKeymap* keymap = gdk_keymap_get_for_display(display);
        GdkEvent* handed = gdk_event_new(key.type == KeyPress ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
        handed->key.window = GDK_WINDOW(g_object_ref(target));
        handed->key.time = key.time;
        handed->key.state = key.state;
        handed->key.hardware_keycode = static_cast<guint16>(key.keycode);
        handed->key.group = static_cast<guint8>(gdk_x11_keymap_get_group_for_state(keymap, key.state));
        handed->key.is_modifier = gdk_x11_keymap_key_is_modifier(keymap, key.keycode) ? 1 : 0;
        guint keyval = GDK_KEY_VoidSymbol;
        gdk_keymap_translate_keyboard_state(keymap, key.keycode, static_cast<GdkModifierType>(key.state),
                                            handed->key.group, &keyval, nullptr, nullptr, nullptr);
        handed->key.keyval = keyval;
        GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
        gdk_event_set_device(handed, keyboard);
        gdk_event_set_source_device(handed, keyboard);
        gdk_event_put(handed);
        gdk_event_free(handed);
    }

    const OwnerOfGtkWindows& owned_;
    guint toolkitInput_;
};

void AddFilters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters)
{
    for (const FileFilter& entry : filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, entry.label.c_str());
        for (const std::string& pattern : entry.patterns) gtk_file_filter_add_pattern(filter, pattern.c_str());
        gtk_file_chooser_add_filter(chooser, filter);  // takes the filter's floating reference
    }
}

// GTK keeps the chooser's settings (its size, the sorting) with dconf, over
// the session's D-Bus. Where no session bus runs, dconf would try to start
// one at every change, fail, and warn each time: the settings stay in memory
// instead, unless the user chose a settings backend.
void KeepSettingsInMemoryWithoutASessionBus()
{
    if (g_getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    const gchar* runtimeFolder = g_getenv("XDG_RUNTIME_DIR");
    if (runtimeFolder && g_file_test((std::string(runtimeFolder) + "/bus").c_str(), G_FILE_TEST_EXISTS)) return;
    g_setenv("GSETTINGS_BACKEND", "memory", FALSE);
}

// Whether GTK's display is the X display FLTK's windows are on, where the
// chooser can belong over its owner.
bool GtkIsOnTheProgramsDisplay()
{
    GdkDisplay* display = gdk_display_get_default();
    return display && GDK_IS_X11_DISPLAY(display) &&
           g_strcmp0(gdk_display_get_name(display), DisplayString(fl_display)) == 0;
}

}  // namespace

// While the chooser runs, GLib's loop turns instead of FLTK's: this
// timeout turns FLTK's now and then.
constexpr guint kToolkitTurnMs = 5;

ToolkitLoopTurns::ToolkitLoopTurns()
    : source_(g_timeout_add(
          kToolkitTurnMs,
          [](gpointer) -> gboolean {
              Fl::check();
              return G_SOURCE_CONTINUE;
          },
          nullptr))
{
}

ToolkitLoopTurns::~ToolkitLoopTurns() { g_source_remove(source_); }

bool DesktopChooserAvailable()
{
    static const bool available = [] {
        if (!EnsureDisplay()) return false;
        KeepSettingsInMemoryWithoutASessionBus();
        PortalChooserWanted();  // before GTK reads GTK_USE_PORTAL
        // GTK would try Wayland first in a Wayland session and show its
        // windows to the compositor, apart from the program's X windows.
        gdk_set_allowed_backends("x11");
        const bool started = gtk_init_check(nullptr, nullptr);
        // GDK has made its X error handler the process's: put the layer's
        // back, which leaves errors on GDK's connection to GDK's and keeps
        // those on the layer's connection from GDK.
        InstallXErrorHandler(fl_display);
        if (!started || !GtkIsOnTheProgramsDisplay()) {
            const gchar* backend = g_getenv("GDK_BACKEND");
            ReportError("File dialog",
                        "GTK 3 cannot show its file chooser on the X display \"%s\"%s%s; FLTK's own file chooser "
                        "stands in",
                        DisplayString(fl_display), backend ? " with GDK_BACKEND=" : "", backend ? backend : "");
            return false;
        }
        return true;
    }();
    return available;
}

std::optional<std::string> RunDesktopChooser(const FileChooserRequest& request)
{
    if (PortalChooserWanted()) {
        const PortalAnswer answer = RunPortalChooser(request);
        if (answer.shown) return answer.path;
        // Said on stderr; GTK's own chooser stands in.
    }
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        request.title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, request.confirmOverwrite);
    AddFilters(chooser, request.filters);
    gtk_file_chooser_set_current_folder(chooser, request.folder.c_str());
    if (!request.name.empty()) {
        if (request.name.front() == '/') {
            gtk_file_chooser_set_filename(chooser, request.name.c_str());
        } else {
            gtk_file_chooser_set_current_name(chooser, request.name.c_str());
        }
    }

    gint response = GTK_RESPONSE_CANCEL;
    {
        const OwnerOfGtkWindows owned(request.owner);
        const ReturnInTheNameFieldSaves returnSaves;
        const KeysTypedAheadGoToTheChooser keysTypedAhead(owned);
        const ToolkitLoopTurns turns;
        response = gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog));
    }
    std::optional<std::string> path;
    if (response == GTK_RESPONSE_ACCEPT) {
        if (gchar* chosen = gtk_file_chooser_get_filename(chooser)) {
            path = chosen;
            g_free(chosen);
        }
    }
    g_object_unref(dialog);
    // GLib's loop does not turn again until the next chooser: let GTK take
    // its windows off the screen now.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    gdk_display_flush(gdk_display_get_default());
    return path;
}
