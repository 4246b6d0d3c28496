#pragma once

// The editing keys (Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z, BackSpace, Ctrl+S) pressed
// in the real program between real clicks: one table of cases for the Linux
// program and for scrivel.exe under Wine. Each case is a script of actions
// and the shapes the saved file must hold: the same drawing drawn directly,
// without the shapes taken back, made with the drawing tools and written by
// the DXF writer.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/drawing_tools.h"
#include "tests/e2e/x_session.h"

namespace e2e {

// One shape of the cases, as releases in the drawing area.
struct KeyShape {
    int toolButton;
    DrawMode mode;
    int colourButton;
    const PaletteColour* colour;
    std::vector<double> releases;  // x, y fractions of the view, pairs; the last release is the right one
};

// Where the keys are pressed: with the keyboard focus on the colour button
// just pressed again, or right after clicks in the drawing area (which takes
// no focus of its own), with the pointer over it.
enum class KeyFocus { Button, View };
std::string NameOf(KeyFocus focus);

struct Action {
    enum Kind { Draw, Begin, Finish, Key } kind;
    int shape = 0;          // Draw, Begin, Finish: which of kKeyShapes
    int leftReleases = 0;   // Begin: how many of its left releases
    std::string keysym;     // Key
    std::vector<std::string> modifiers;
};

// A shape of the expected file: shape `shape` with only the releases listed
// (indices into its releases), or all of them.
struct Kept {
    int shape;
    std::vector<int> releases;
};

struct EditingKeyCase {
    const char* name;
    std::vector<Action> actions;
    std::vector<Kept> kept;
    bool saveWithKey = false;  // Ctrl+S instead of the Save button
};
void PrintTo(const EditingKeyCase& keyCase, std::ostream* out);

extern const std::vector<KeyShape> kKeyShapes;
extern const std::vector<EditingKeyCase> kEditingKeyCases;

// The drawing point of view pixel (x, y), as the program stores it.
Point PointOfPixel(const ScreenRect& view, int x, int y);
// Pixel of a release fraction in the view.
int PixelOf(double fraction, int size);

// What the file must hold: the kept shapes drawn directly.
std::string ExpectedFileOf(const EditingKeyCase& keyCase, const ScreenRect& view);

// Runs the case's actions in `session` (ScrivelSession or WineScrivelSession).
// `keyIn` presses a key with the focus as the case wants it.
template <typename Session, typename KeyIn>
void RunActions(Session& session, const EditingKeyCase& keyCase, KeyIn keyIn) {
    const ScreenRect view = session.viewRect();
    auto release = [&](const KeyShape& shape, std::size_t index) {
        const int x = PixelOf(shape.releases[2 * index], view.width);
        const int y = PixelOf(shape.releases[2 * index + 1], view.height);
        const bool last = 2 * index + 2 == shape.releases.size();
        session.ClickInView(x, y, last ? 3u : 1u);
    };
    int lastColourButton = 0;
    for (const Action& action : keyCase.actions) {
        const KeyShape& shape = kKeyShapes[action.shape];
        switch (action.kind) {
            case Action::Draw:
            case Action::Begin: {
                session.ClickButton(shape.toolButton);
                session.ClickButton(shape.colourButton);
                lastColourButton = shape.colourButton;
                const std::size_t count =
                    action.kind == Action::Draw ? shape.releases.size() / 2 : static_cast<std::size_t>(action.leftReleases);
                for (std::size_t i = 0; i < count; ++i) release(shape, i);
                break;
            }
            case Action::Finish:
                release(shape, shape.releases.size() / 2 - 1);
                break;
            case Action::Key:
                keyIn(action.keysym, action.modifiers, lastColourButton);
                break;
        }
    }
}

// Runs the case in `session` with the keys pressed as `focus` says, then
// saves (with the Save button, or Ctrl+S where the case says) and types
// `typedPath` into the save dialog.
template <typename Session>
void DrawWithKeysAndSave(Session& session, const EditingKeyCase& keyCase, KeyFocus focus,
                         const std::string& typedPath) {
    auto keyIn = [&](const std::string& keysym, const std::vector<std::string>& modifiers, int colourButton) {
        // The drawing area takes no keyboard focus of its own (a click in it
        // leaves the focus where it was): with the view case the keys follow
        // clicks in it, with the pointer over it.
        if (focus == KeyFocus::Button) session.ClickButton(colourButton);  // the current colour: only the focus moves
        session.KeyIn(session.mainWindow(), keysym, modifiers);
    };
    RunActions(session, keyCase, keyIn);
    XWindow saveDialog = 0;
    if (keyCase.saveWithKey) {
        keyIn("s", {"Control_L"}, kKeyShapes[keyCase.kept.back().shape].colourButton);
        saveDialog = session.WaitForDialog("Save As");
    } else {
        saveDialog = session.PressSave();
    }
    session.EnterPath(saveDialog, typedPath);
}

// The name of a case run with the keys pressed as `focus` says.
std::string NameOf(const EditingKeyCase& keyCase, KeyFocus focus);

}  // namespace e2e
