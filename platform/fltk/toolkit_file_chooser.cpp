// FLTK's own file chooser, which stands in where GTK cannot start.
//
// Its name field is the layer's: FLTK 1.3's handling of the field rewrites
// the text into a full path after every key and leaves the cursor where it
// was, and completes names as they are typed, so a full path or a bare name
// typed over the field's selected text comes out garbled; it also copies the
// text into buffers of FL_PATH_MAX bytes unchecked, and a long enough name
// ending in '/' aborts the program. Here the field keeps exactly what is
// typed, holds at most kMaxPath characters (saying so when it is full), and
// Enter or OK takes the name as it is: a relative name is in the folder the
// chooser shows, and a folder's name opens that folder.
//
// It opens centred over its owner, as every window of the layer does: the
// toolkit puts it under the pointer, which after Save from the keyboard may
// be anywhere, even in a corner of the screen.

#include <sys/stat.h>

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/filename.H>

#include "platform/fltk/file_choosers.h"
#include "platform/fltk/internal.h"
#include "platform/fltk/native_windows.h"

namespace {

// The longest path the chooser's own code can hold, terminator included.
constexpr int kMaxPath = FL_PATH_MAX - 1;

// The first widget of type W in `group` and its groups.
template <typename W>
W* FindWidget(Fl_Group* group)
{
    for (int i = 0; i < group->children(); ++i) {
        Fl_Widget* child = group->child(i);
        if (auto* found = dynamic_cast<W*>(child)) return found;
        if (Fl_Group* inner = child->as_group()) {
            if (W* found = FindWidget<W>(inner)) return found;
        }
    }
    return nullptr;
}

bool IsFolder(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// "DXF Files (*.dxf)" stays as it is: FLTK shows the whole entry and filters
// by the patterns in its last parentheses, which it then must not get twice.
std::string ToolkitFilter(const std::vector<FileFilter>& filters)
{
    std::string result;
    for (const FileFilter& filter : filters) {
        std::string listed, matched;
        for (const std::string& pattern : filter.patterns) {
            listed += (listed.empty() ? "" : ";") + pattern;
            matched += (matched.empty() ? "" : ",") + pattern;
        }
        if (filter.patterns.size() > 1) matched = "{" + matched + "}";
        std::string label = filter.label;
        const std::string shownPatterns = " (" + listed + ")";
        if (label.size() >= shownPatterns.size() &&
            label.compare(label.size() - shownPatterns.size(), shownPatterns.size(), shownPatterns) == 0) {
            label.resize(label.size() - shownPatterns.size());
        }
        if (!result.empty()) result += '\t';
        result += label + " (" + matched + ")";
    }
    return result;
}

// The chooser with the layer's handling of its name field and OK button.
class ToolkitChooser {
public:
    ToolkitChooser(const FileChooserRequest& request, HWND owner)
        : owner_(owner),
          chooser_(request.folder.c_str(), nullptr, Fl_File_Chooser::CREATE, request.title.c_str()),
          window_(chooser_.newButton->window()),
          name_(FindWidget<Fl_File_Input>(window_)),
          ok_(FindWidget<Fl_Return_Button>(window_))
    {
        const std::string filter = ToolkitFilter(request.filters);
        if (!filter.empty()) chooser_.filter(filter.c_str());
        name_->maximum_size(kMaxPath);
        name_->callback(&OnNameField, this);
        name_->when(FL_WHEN_CHANGED | FL_WHEN_ENTER_KEY_ALWAYS);
        ok_->callback(&OnOk, this);
        // A full path shows its folder with the name selected; a bare name
        // is typed in the folder the chooser opens in.
        if (!request.name.empty()) {
            chooser_.value(request.name.front() == '/' ? request.name.c_str()
                                                       : (request.folder + "/" + request.name).c_str());
        }
    }

    std::optional<std::string> Run()
    {
        Show();
        while (true) {
            // The chooser takes the keyboard focus once it is on the screen,
            // as the layer's own dialogs do.
            bool activated = false;
            while (chooser_.shown()) {
                Fl::wait();
                if (!activated) activated = ActivateNative(window_);
            }
            // Cancel and the close box empty the field. A double click in the
            // list closes the chooser on the name it put in the field.
            if (chosen_ || !name_->value()[0]) return chosen_;
            Take();
            if (chosen_) return chosen_;
            Show();
        }
    }

private:
    // What Fl_File_Chooser::show() does, with the window centred over the
    // owner instead of put under the pointer (its hotspot).
    void Show()
    {
        const POINT position = CentredOver(owner_, window_->w(), window_->h());
        window_->position(position.x, position.y);
        window_->show();
        Fl::flush();
        chooser_.rescan_keep_filename();
        name_->take_focus();
    }

    // Takes the name in the field: chosen when it names a file, or the
    // folder opened when it names a folder.
    void Take()
    {
        const char* text = name_->value();
        if (!text[0]) return;
        std::string path = text;
        if (path.front() != '/') {
            const std::string folder = chooser_.directory() ? chooser_.directory() : "";
            path = folder + (folder.empty() || folder.back() != '/' ? "/" : "") + path;
        }
        if (static_cast<int>(path.size()) > kMaxPath) {
            SayTooLong();
            return;
        }
        if (IsFolder(path)) {
            chooser_.directory(path.c_str());  // shows the folder in the field
            return;
        }
        chosen_ = path;
        chooser_.hide();
    }

    void SayTooLong()
    {
        const std::string message = "A file name with its folder can have at most " + std::to_string(kMaxPath) +
                                    " characters. Choose a shorter name or a folder nearer the top.";
        AfxMessageBox(message.c_str(), MB_ICONERROR);
        ActivateNative(window_);  // back to the chooser, not its owner
    }

    static void OnNameField(Fl_Widget*, void* data)
    {
        auto* self = static_cast<ToolkitChooser*>(data);
        const bool enter =
            Fl::event() == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter);
        if (enter) {
            self->Take();
            return;
        }
        if (self->name_->value()[0]) {
            self->ok_->activate();
        } else {
            self->ok_->deactivate();
        }
        if (self->name_->size() >= kMaxPath) {
            self->SayTooLong();
        } else if (Fl::event() == FL_RELEASE && IsFolder(self->name_->value())) {
            // A click on a folder in the field's path bar opens it.
            self->chooser_.directory(self->name_->value());
        }
    }

    static void OnOk(Fl_Widget*, void* data) { static_cast<ToolkitChooser*>(data)->Take(); }

    HWND owner_;
    Fl_File_Chooser chooser_;
    Fl_Window* window_;
    Fl_File_Input* name_;
    Fl_Return_Button* ok_;
    std::optional<std::string> chosen_;
};

}  // namespace

std::optional<std::string> RunToolkitChooser(const FileChooserRequest& request, HWND owner)
{
    ToolkitChooser chooser(request, owner);
    return chooser.Run();
}
