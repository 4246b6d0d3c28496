// The message box: a modal window of our own with an icon, the text and a
// row of buttons, centred over the main window (the toolkit's own boxes
// open under the pointer, which after a click on Save is at the screen's
// edge). Its loop is the toolkit's, so ticks keep running.

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fltk/internal.h"
#include "platform/fltk/native_windows.h"

namespace {

// Breaks `text` into lines no wider than `maxWidth` pixels in the message
// font: FLTK's box grows with its longest line and does not wrap, so a long
// file name and system reason would run off the screen. Lines break at
// spaces; a word wider than a line (a long path) breaks after a '/' or, failing
// that, anywhere.
std::string Wrapped(const std::string& text, int fontSize, double maxWidth)
{
    fl_font(FL_HELVETICA, fontSize);
    std::string result;
    std::string line;
    auto fits = [&](const std::string& candidate) { return fl_width(candidate.c_str()) <= maxWidth; };
    auto endLine = [&] {
        result += line;
        result += '\n';
        line.clear();
    };
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t newline = std::min(text.find('\n', start), text.size());
        const std::string paragraph = text.substr(start, newline - start);
        std::size_t position = 0;
        while (position < paragraph.size()) {
            const std::size_t space = std::min(paragraph.find(' ', position), paragraph.size());
            std::string word = paragraph.substr(position, space - position);
            position = space + 1;
            const std::string joined = line.empty() ? word : line + ' ' + word;
            if (fits(joined)) {
                line = joined;
                continue;
            }
            if (!line.empty()) endLine();
            while (!fits(word)) {
                // The longest piece that fits, ending after a '/' where one is.
                std::size_t cut = word.size() - 1;
                while (cut > 1 && !fits(word.substr(0, cut))) --cut;
                const std::size_t slash = word.rfind('/', cut - 1);
                if (slash != std::string::npos && slash > 0) cut = slash + 1;
                line = word.substr(0, cut);
                endLine();
                word = word.substr(cut);
            }
            line = word;
        }
        result += line;
        line.clear();
        if (newline >= text.size()) break;
        result += '\n';
        start = newline + 1;
    }
    return result;
}

struct Answer {
    const char* label;
    int result;
};

// The box's window. Enter presses the default (first) button; Escape and the
// close box give the last answer: OK, or No.
class MessageBoxWindow : public Fl_Window {
public:
    MessageBoxWindow(int w, int h, int dismissResult) : Fl_Window(w, h), result(dismissResult)
    {
        callback([](Fl_Widget* widget, void*) { widget->hide(); });
    }
    int result;

private:
    // Shown means active, as with the layer's dialogs; that can only happen
    // once the X window is viewable, which the first expose tells.
    void draw() override
    {
        if (!activated_) activated_ = ActivateNative(this);
        Fl_Window::draw();
    }
    bool activated_ = false;
};

// The box's measures at 96 dpi; they grow with the desktop's scale, as its
// font does.
struct BoxMeasures {
    int margin = ScaledToDesktop(10);
    int iconSize = ScaledToDesktop(50);
    int iconFontSize = ScaledToDesktop(34);
    int fontSize = ScaledToDesktop(FL_NORMAL_SIZE);
    int buttonHeight = ScaledToDesktop(25);
    int buttonGap = ScaledToDesktop(10);
    int buttonWidth = ScaledToDesktop(75);    // at least
    int buttonPadding = ScaledToDesktop(30);  // beside the label
    int textWidth = ScaledToDesktop(560);     // at most
};

// The icon: the toolkit's own look, a letter in a box.
const char* IconLetter(UINT type)
{
    switch (type & 0xF0) {
    case MB_ICONERROR: return "!";
    case MB_ICONQUESTION: return "?";
    default: return "i";
    }
}

int RunMessageBox(HWND owner, const std::string& caption, const std::string& text, UINT type)
{
    const std::vector<Answer> answers =
        (type & 0x0F) == MB_YESNO ? std::vector<Answer>{{"Yes", IDYES}, {"No", IDNO}} : std::vector<Answer>{{"OK", IDOK}};

    const BoxMeasures m;
    const std::string lines = Wrapped(text, m.fontSize, std::min(m.textWidth, Fl::w() * 2 / 3));
    int textW = 0, textH = 0;
    fl_measure(lines.c_str(), textW, textH, 0);
    std::vector<int> buttonWidths;
    int buttonsW = 0;
    for (const Answer& answer : answers) {
        buttonWidths.push_back(std::max(m.buttonWidth, static_cast<int>(fl_width(answer.label)) + m.buttonPadding));
        buttonsW += buttonWidths.back() + (buttonsW ? m.buttonGap : 0);
    }
    const int textX = m.margin + m.iconSize + m.margin;
    const int w = std::max(textX + textW + m.margin, m.margin + buttonsW + m.margin);
    const int bodyH = std::max(m.iconSize, textH);
    const int h = m.margin + bodyH + m.margin + m.buttonHeight + m.margin;

    Fl_Group::current(nullptr);
    MessageBoxWindow window(w, h, answers.back().result);
    window.copy_label(caption.c_str());
    auto* icon = new Fl_Box(FL_THIN_UP_BOX, m.margin, m.margin, m.iconSize, m.iconSize, IconLetter(type));
    icon->color(FL_WHITE);
    icon->labelfont(FL_TIMES_BOLD);
    icon->labelsize(m.iconFontSize);
    icon->labelcolor((type & 0xF0) == MB_ICONERROR ? FL_RED : FL_BLUE);
    auto* message = new Fl_Box(FL_NO_BOX, textX, m.margin, textW, bodyH, nullptr);
    message->copy_label(lines.c_str());
    message->labelfont(FL_HELVETICA);
    message->labelsize(m.fontSize);
    message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | (textH < m.iconSize ? 0 : FL_ALIGN_TOP));
    int x = w - m.margin - buttonsW;
    const int buttonY = h - m.margin - m.buttonHeight;
    Fl_Button* first = nullptr;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        Fl_Button* button = i == 0 ? new Fl_Return_Button(x, buttonY, buttonWidths[i], m.buttonHeight)
                                   : new Fl_Button(x, buttonY, buttonWidths[i], m.buttonHeight);
        button->copy_label(answers[i].label);
        button->labelsize(m.fontSize);
        const int result = answers[i].result;
        button->callback(
            [](Fl_Widget* pressed, void* answer) {
                auto* box = static_cast<MessageBoxWindow*>(pressed->window());
                box->result = static_cast<int>(reinterpret_cast<std::intptr_t>(answer));
                box->hide();
            },
            reinterpret_cast<void*>(static_cast<std::intptr_t>(result)));
        if (!first) first = button;
        x += buttonWidths[i] + m.buttonGap;
    }
    window.end();
    window.set_modal();
    const POINT position = CentredOver(owner, w, h);
    window.position(position.x, position.y);
    window.show();
    first->take_focus();
    while (window.shown()) Fl::wait();
    return window.result;
}

}  // namespace

int ShowMessageBox(const char* text, const char* caption, UINT type)
{
    const int dismissed = (type & 0x0F) == MB_YESNO ? IDNO : IDOK;
    if (!EnsureDisplay()) {
        ReportError("Message box", "%s", text ? text : "");
        return dismissed;
    }
    HWND owner = ModalOwner(nullptr, nullptr);
    // Titled with the main window's caption, the program's name, whichever
    // window owns it.
    const HWND main = ModalOwner(nullptr, MainWindow());
    std::string title = caption ? caption : "";
    if (!caption && main) title = main->text;

    const DisabledOwner disabled(owner);
    return RunMessageBox(owner, title.empty() ? ProgramName() : title, text ? text : "", type);
}

int AfxMessageBox(const char* text, UINT type) { return ShowMessageBox(text, nullptr, type); }
