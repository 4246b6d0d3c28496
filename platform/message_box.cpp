// The message box: FLTK's modal message window, titled with the main
// window's caption. Its loop is the toolkit's, so ticks keep running.

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>

#include "platform/internal.h"
#include "platform/native_windows.h"

namespace {

// Breaks `text` into lines no wider than `maxWidth` pixels in the message
// font: FLTK's box grows with its longest line and does not wrap, so a long
// file name and system reason would run off the screen. Lines break at
// spaces; a word wider than a line (a long path) breaks after a '/' or, failing
// that, anywhere.
std::string Wrapped(const std::string& text, double maxWidth)
{
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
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

}  // namespace

int AfxMessageBox(const char* text, UINT type)
{
    if (!EnsureDisplay()) {
        ReportError("Message box", "%s", text ? text : "");
        return IDOK;
    }
    CWnd* owner = AfxGetMainWnd();
    CString title;
    if (owner) owner->GetWindowText(title);
    fl_message_title(title.IsEmpty() ? "Message" : title.GetString());

    HWND ownerWindow = owner && IsLiveWindow(owner->m_hWnd) ? TopLevelOf(owner->m_hWnd) : nullptr;
    const bool ownerWasEnabled = ownerWindow && ownerWindow->enabled;
    if (ownerWindow) ownerWindow->enabled = false;
    const std::string lines = Wrapped(text ? text : "", std::min(560, Fl::w() * 2 / 3));
    if ((type & 0xF0) == MB_ICONERROR) {
        fl_alert("%s", lines.c_str());
    } else {
        fl_message("%s", lines.c_str());
    }
    // The owner is the active window again, as when a dialog of ours ends.
    if (IsLiveWindow(ownerWindow)) {
        ownerWindow->enabled = ownerWasEnabled;
        if (Fl_Window* native = ownerWindow->widget ? ownerWindow->widget->as_window() : nullptr) ActivateNative(native);
    }
    return IDOK;
}
