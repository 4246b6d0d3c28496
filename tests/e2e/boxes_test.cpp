// Every box the program opens shows over the main dialog, centred on it,
// wherever the user has moved the dialog and wherever the pointer is: the
// About box, the help box, FLTK's file chooser, the error box of a failed
// save and the chooser's replace question.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "res/resource_ids.h"
#include "tests/e2e/scrivel_session.h"

namespace e2e {
namespace {

// Where the test moves the main dialog: away from the screen's centre, where
// a box centred on the screen would show, and from the left edge, where the
// Save button (and so the pointer) is.
constexpr int kMovedX = 400;
constexpr int kMovedY = 40;

struct Box {
    const char* name;
    FileChooser chooser;
    // Opens the box over the moved dialog; returns its window.
    std::function<XWindow(ScrivelSession&, const TempFolder&, const ScreenRect& movedDialog)> open;
    const char* closeKey;
    bool chooserComesBack;  // closing the box goes back to the file chooser
};

void PrintTo(const Box& box, std::ostream* out) { *out << box.name; }

// The Save button where the moved dialog has it.
void ClickSave(ScrivelSession& session, const ScreenRect& movedDialog) {
    const ScreenRect atStart = session.ControlOnScreen(kSaveButton);
    const int x = atStart.x - session.mainRect().x + movedDialog.x + atStart.width / 2;
    const int y = atStart.y - session.mainRect().y + movedDialog.y + atStart.height / 2;
    session.x().Click(x, y, 1);
}

class BoxPositionTest : public ScrivelTestWithParam<Box> {
protected:
    void SetUp() override { Start(GetParam().chooser); }
    TempFolder folder;
};

TEST_P(BoxPositionTest, IsCentredOnTheMainDialog) {
    XSession& x = scrivel->x();
    ASSERT_TRUE(x.MoveWindow(scrivel->mainWindow(), kMovedX, kMovedY)) << "the main dialog could not be moved";
    // The program hears of the move before any input sent after it: one
    // connection's events come in order.
    const ScreenRect dialog = x.Geometry(scrivel->mainWindow());

    const XWindow box = GetParam().open(*scrivel, folder, dialog);
    const ScreenRect shown = x.Geometry(box);
    const int dialogCentreX = dialog.x + dialog.width / 2, dialogCentreY = dialog.y + dialog.height / 2;
    const int boxCentreX = shown.x + shown.width / 2, boxCentreY = shown.y + shown.height / 2;
    EXPECT_LE(std::abs(boxCentreX - dialogCentreX), 1)
        << "the box's centre is at x " << boxCentreX << ", the dialog's at " << dialogCentreX;
    EXPECT_LE(std::abs(boxCentreY - dialogCentreY), 1)
        << "the box's centre is at y " << boxCentreY << ", the dialog's at " << dialogCentreY;

    scrivel->KeyIn(box, GetParam().closeKey);
    EXPECT_TRUE(x.WaitForGone(box, kWindowTimeout));
    if (GetParam().chooserComesBack) {
        // The chooser that shows again is a new window: a person waits until
        // it has the keys before pressing Escape in it.
        const XWindow chooser = scrivel->WaitForDialog("Save As");
        ASSERT_TRUE(x.WaitForFocusIn(chooser, kWindowTimeout)) << x.DescribeTopLevels();
        x.Key("Escape");
        EXPECT_TRUE(x.WaitForGone(chooser, kWindowTimeout)) << x.DescribeTopLevels();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxPositionTest,
    testing::Values(
        Box{"About", FileChooser::Desktop,
            [](ScrivelSession& session, const TempFolder&, const ScreenRect&) {
                session.ChooseFromWindowMenu("a");
                return session.WaitForDialog("About Scrivel");
            },
            "Escape", false},
        Box{"Help", FileChooser::Desktop,
            [](ScrivelSession& session, const TempFolder&, const ScreenRect&) {
                session.KeyIn(session.mainWindow(), "F1");
                return session.WaitForDialog("Scrivel");
            },
            "Return", false},
        // Save pressed from the keyboard (Tab from Close, the first button,
        // past Line and Circle to Save, then Return) with the pointer in the
        // screen's far corner: FLTK puts its chooser under the pointer.
        Box{"ToolkitChooserFromTheKeyboard", FileChooser::Toolkit,
            [](ScrivelSession& session, const TempFolder&, const ScreenRect&) {
                const ScreenRect screen = session.x().Screen();
                session.x().MoveTo(screen.width - 1, screen.height - 1);
                for (int i = 0; i < 3; ++i) session.KeyIn(session.mainWindow(), "Tab");
                session.x().Key("Return");
                return session.WaitForDialog("Save As");
            },
            "Escape", false},
        Box{"SaveError", FileChooser::Toolkit,
            [](ScrivelSession& session, const TempFolder& folder, const ScreenRect& dialog) {
                ClickSave(session, dialog);
                session.EnterPath(session.WaitForDialog("Save As"), folder / "no-such-folder/drawing.dxf");
                return session.WaitForDialog("Scrivel");
            },
            "Return", false},
        Box{"ReplaceQuestion", FileChooser::Toolkit,
            [](ScrivelSession& session, const TempFolder& folder, const ScreenRect& dialog) {
                const std::string existing = folder / "existing.dxf";
                WriteFile(existing, "kept\n");
                ClickSave(session, dialog);
                session.EnterPath(session.WaitForDialog("Save As"), existing);
                return session.WaitForDialog("Confirm Save As");
            },
            "Escape", true}),  // No
    [](const testing::TestParamInfo<Box>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
