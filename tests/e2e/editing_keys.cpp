/*
 * Holds the table of editing-key cases and works out the DXF text each should leave behind. A case
 * lists the actions to perform and, separately, the shapes that should survive them.
 * ExpectedFileOf draws just those survivors with fresh DrawingTools and never undoes or redoes
 * anything, so the expected text doesn't depend on the behaviour under test.
 */
#include "tests/e2e/editing_keys.h"

#include "export/dxf_writer.h"
#include "res/resource_ids.h"
#include "tests/e2e/expected_dxf.h"

namespace e2e {
namespace {

Action DrawShape(int shape) { return {Action::Draw, shape, 0, {}, {}}; }
// leftReleases is how many of the shape's points are placed before the case goes on to its next
// action, leaving the shape unfinished.
Action BeginShape(int shape, int leftReleases) { return {Action::Begin, shape, leftReleases, {}, {}}; }
Action FinishShape(int shape) { return {Action::Finish, shape, 0, {}, {}}; }
const Action kUndo{Action::Key, 0, 0, "z", {"Control_L"}};
const Action kRedo{Action::Key, 0, 0, "y", {"Control_L"}};
const Action kRedoShifted{Action::Key, 0, 0, "z", {"Control_L", "Shift_L"}};
const Action kBackSpace{Action::Key, 0, 0, "BackSpace", {}};

// These are indexes into kKeyShapes, so their order must match its rows. The enum is unscoped so
// that they convert to the int an Action holds.
enum : int { kLine, kRectangle, kCircle, kLoop, kStrip, kWhiteLine };

}  // namespace

std::string NameOf(KeyFocus focus) { return focus == KeyFocus::Button ? "FocusOnButton" : "FocusOnView"; }

void PrintTo(const EditingKeyCase& keyCase, std::ostream* out) { *out << keyCase.name; }

std::string NameOf(const EditingKeyCase& keyCase, KeyFocus focus) {
    return std::string(keyCase.name) + "_" + NameOf(focus);
}

// The numbers are x, y pairs as fractions of the view's width and height, one pair for each mouse
// release, so the shapes fit whatever size the view has.
const std::vector<KeyShape> kKeyShapes = {
    {kLineButton, ModeLine, kRedButton, &Red, {0.21, 0.27, 0.83, 0.71}},
    {kRectangleButton, ModeRectangle, kGreenButton, &Green, {0.15, 0.2, 0.7, 0.9}},
    {kCircleButton, ModeCircle, kBlueButton, &Blue, {0.5, 0.5, 0.65, 0.3}},
    {kLineLoopButton, ModeLineLoop, kOrangeButton, &Orange, {0.1, 0.1, 0.9, 0.2, 0.6, 0.8, 0.3, 0.7}},
    {kLineStripButton, ModeLineStrip, kYellowButton, &Yellow, {0.2, 0.9, 0.4, 0.1, 0.6, 0.9, 0.8, 0.1}},
    {kLineButton, ModeLine, kWhiteButton, &White, {0.6, 0.1, 0.05, 0.95}},
};

// The second list is what the file should hold, in drawing order; empty braces after a shape mean
// all its points. In BackSpaceInAStrip, points 0, 1 and 2 are placed, BackSpace takes back 2 and
// the finish adds 3, hence {0, 1, 3}. Undo on an empty drawing is expected to do nothing, so
// MoreUndosThanShapes keeps just the later circle.
const std::vector<EditingKeyCase> kEditingKeyCases = {
    {"UndoLine", {DrawShape(kCircle), DrawShape(kLine), kUndo}, {{kCircle, {}}}},
    {"UndoRectangle", {DrawShape(kLine), DrawShape(kRectangle), kUndo}, {{kLine, {}}}},
    {"UndoCircle", {DrawShape(kLoop), DrawShape(kCircle), kUndo}, {{kLoop, {}}}},
    {"UndoLoop", {DrawShape(kLine), DrawShape(kLoop), kUndo}, {{kLine, {}}}},
    {"UndoStrip", {DrawShape(kCircle), DrawShape(kStrip), kUndo}, {{kCircle, {}}}},
    {"MoreUndosThanShapes", {DrawShape(kLine), DrawShape(kRectangle), kUndo, kUndo, kUndo, kUndo, DrawShape(kCircle)},
     {{kCircle, {}}}},
    {"RedoWithCtrlY", {DrawShape(kLine), DrawShape(kRectangle), DrawShape(kCircle), kUndo, kUndo, kRedo},
     {{kLine, {}}, {kRectangle, {}}}},
    {"RedoWithCtrlShiftZ", {DrawShape(kStrip), DrawShape(kLine), kUndo, kUndo, kRedoShifted, kRedoShifted},
     {{kStrip, {}}, {kLine, {}}}},
    {"ANewShapeEmptiesRedo", {DrawShape(kLine), DrawShape(kRectangle), kUndo, DrawShape(kWhiteLine), kRedo},
     {{kLine, {}}, {kWhiteLine, {}}}},
    {"UndoCancelsTheShapeInProgress", {DrawShape(kLine), BeginShape(kLoop, 2), kUndo, FinishShape(kLoop),
                                       DrawShape(kWhiteLine)},
     {{kLine, {}}, {kWhiteLine, {}}}},
    {"BackSpaceInAStrip", {BeginShape(kStrip, 3), kBackSpace, FinishShape(kStrip)}, {{kStrip, {0, 1, 3}}}},
    {"BackSpaceInALoopDownToNothing",
     {DrawShape(kLine), BeginShape(kLoop, 3), kBackSpace, kBackSpace, kBackSpace, FinishShape(kLoop)},
     {{kLine, {}}}},
    {"CtrlSSaves", {DrawShape(kRectangle), DrawShape(kLine)}, {{kRectangle, {}}, {kLine, {}}}, true},
};

// The cast drops the remainder: 0.83 of 101 pixels is 83.83 and gives 83.
int PixelOf(double fraction, int size) { return static_cast<int>(fraction * size); }

Point PointOfPixel(const ScreenRect& view, int x, int y) {
    const DrawingPoint point = DrawingPointOfPixel(x, y, view.width, view.height);
    Point stored;
    stored.x = point.x;
    stored.y = point.y;
    return stored;
}

std::string ExpectedFileOf(const EditingKeyCase& keyCase, const ScreenRect& view) {
    DrawingTools tools;
    for (const Kept& kept : keyCase.kept) {
        const KeyShape& shape = kKeyShapes[kept.shape];
        std::vector<int> releases = kept.releases;
        if (releases.empty()) {
            // Two numbers make one release, so the loop's eight give indexes 0 to 3.
            for (std::size_t i = 0; 2 * i < shape.releases.size(); ++i) releases.push_back(static_cast<int>(i));
        }
        tools.SelectMode(shape.mode);
        tools.SelectColour(*shape.colour);
        for (std::size_t i = 0; i < releases.size(); ++i) {
            const auto index = static_cast<std::size_t>(releases[i]);
            const Point point = PointOfPixel(view, PixelOf(shape.releases[2 * index], view.width),
                                             PixelOf(shape.releases[2 * index + 1], view.height));
            // The last point is a right release, which finishes the shape, and those before it are
            // left releases. For {0, 1, 3} that is left at 0 and 1, then right at 3.
            if (i + 1 < releases.size()) {
                tools.LeftReleaseAt(point);
            } else {
                tools.RightReleaseAt(point);
            }
        }
    }
    return DxfTextOf(tools.store());
}

}  // namespace e2e
