// The main dialog as the user meets it: its layout, the system menu and the
// About box, the help box, and every way of ending the program.

#include <gtest/gtest.h>

#include "platform/afx.h"
#include "res/resource_ids.h"
#include "tests/e2e/menu_ways.h"
#include "tests/e2e/scrivel_session.h"

namespace e2e {
namespace {

class DialogsTest : public ScrivelTest {
protected:
    void SetUp() override { Start(); }
};

TEST_F(DialogsTest, TheDrawingAreaLiesExactlyOverThePlaceholder) {
    EXPECT_EQ(scrivel->x().Title(scrivel->mainWindow()), "Scrivel");
    EXPECT_EQ(scrivel->viewRect(), scrivel->ControlOnScreen(kDrawingAreaPlaceholder));
}

TEST_F(DialogsTest, F1ShowsTheHelpBoxAndTheProgramGoesOn) {
    scrivel->KeyIn(scrivel->mainWindow(), "F1");
    const XWindow help = scrivel->WaitForDialog("Scrivel");
    scrivel->KeyIn(help, "Return");
    EXPECT_TRUE(scrivel->x().WaitForGone(help, kWindowTimeout)) << "Return should close the help box";
    EXPECT_TRUE(scrivel->program().Running());
}

// F1 while the About box waits: the help box belongs to the About box, so
// once it closes the About box has the keyboard again and the main dialog
// still takes no clicks: Save and Close do nothing until About is closed.
TEST_F(DialogsTest, F1OverTheAboutBoxLeavesTheMainDialogWaitingForAbout) {
    XSession& x = scrivel->x();
    scrivel->ChooseFromWindowMenu("a");
    const XWindow about = scrivel->WaitForDialog("About Scrivel");
    scrivel->KeyIn(about, "F1");
    const XWindow help = scrivel->WaitForDialog("Scrivel");
    scrivel->KeyIn(help, "Return");
    ASSERT_TRUE(x.WaitForGone(help, kWindowTimeout)) << "Return should close the help box";
    EXPECT_TRUE(x.WaitForFocusIn(about, kWindowTimeout))
        << "the About box should have the keyboard again; " << x.DescribeFocus();

    scrivel->ClickButton(kSaveButton);
    scrivel->ClickButton(IDCANCEL);
    scrivel->KeyIn(about, "Escape");
    ASSERT_TRUE(x.WaitForGone(about, kWindowTimeout)) << "Escape should close the About box";
    EXPECT_TRUE(scrivel->program().Running()) << "Close acted while the About box waited";
    EXPECT_FALSE(x.WaitForWindow("Save As", milliseconds(0), {scrivel->mainWindow()}))
        << "Save acted while the About box waited";

    // The same click on Save, now that About is closed, opens the chooser.
    const XWindow chooser = scrivel->PressSave();
    scrivel->KeyIn(chooser, "Escape");
    EXPECT_TRUE(x.WaitForGone(chooser, kWindowTimeout));
}

// --- The About box, through the system menu

// Every way to the system menu. Window managers usually take Alt+Space for
// their own menu, so Shift+F10 and the Menu key must open ours too.
class AboutBoxTest : public ScrivelTestWithParam<MenuWay> {
protected:
    void SetUp() override { Start(); }
};

TEST_P(AboutBoxTest, OpensFromTheSystemMenuAndClosesWithEscape) {
    XSession& x = scrivel->x();
    const std::vector<XWindow> before = x.TopLevels();
    // The dialog's own background: the margin left of the buttons.
    AskForSystemMenu(*scrivel, GetParam(), scrivel->DialogUnitsOnScreen(0, 100, 4, 20));
    const auto menu = x.WaitForNewTopLevel(before, kWindowTimeout);
    ASSERT_TRUE(menu) << "no system menu showed; windows: " << x.DescribeTopLevels();

    if (GetParam() != MenuWay::RightClickOnBackground) {
        x.Key("a");  // the entry's mnemonic, "&About Scrivel..."
    } else {
        // The About entry is the menu's last: the lower part of the popup.
        const ScreenRect popup = x.Geometry(*menu);
        x.Click(popup.x + popup.width / 2, popup.y + popup.height - popup.height / 4, 1);
    }
    const XWindow about = scrivel->WaitForDialog("About Scrivel");
    EXPECT_TRUE(x.WaitForGone(*menu, kWindowTimeout));

    scrivel->KeyIn(about, "Escape");
    EXPECT_TRUE(x.WaitForGone(about, kWindowTimeout)) << "Escape should close the About box";
    EXPECT_TRUE(scrivel->program().Running()) << "closing the About box ends nothing else";
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutBoxTest, testing::ValuesIn(kEveryMenuWay),
                         [](const testing::TestParamInfo<MenuWay>& info) { return NameOf(info.param); });

// --- Ending the program

enum class Ending { EscapeKey, CloseButton, AltF4, WindowManagerClose };

std::string NameOf(Ending ending) {
    switch (ending) {
    case Ending::EscapeKey: return "EscapeKey";
    case Ending::CloseButton: return "CloseButton";
    case Ending::AltF4: return "AltF4";
    case Ending::WindowManagerClose: return "WindowManagerClose";
    }
    return "Unknown";
}
void PrintTo(Ending ending, std::ostream* out) { *out << NameOf(ending); }

class EndingTest : public ScrivelTestWithParam<Ending> {
protected:
    void SetUp() override { Start(); }
};

TEST_P(EndingTest, EndsTheProgramWithoutAQuestionWhateverIsDrawn) {
    // Something drawn, and something in progress.
    const ScreenRect view = scrivel->viewRect();
    scrivel->ClickButton(kCircleButton);
    scrivel->ClickInView(view.width / 2, view.height / 2, 1);
    scrivel->ClickInView(view.width / 2 + 40, view.height / 2, 3);
    scrivel->ClickButton(kLineStripButton);
    scrivel->ClickInView(20, 20, 1);

    switch (GetParam()) {
    case Ending::EscapeKey:
        scrivel->KeyIn(scrivel->mainWindow(), "Escape");
        break;
    case Ending::CloseButton:
        scrivel->ClickButton(IDCANCEL);  // "Close"
        break;
    case Ending::AltF4:
        scrivel->KeyIn(scrivel->mainWindow(), "F4", {"Alt_L"});
        break;
    case Ending::WindowManagerClose:
        ASSERT_TRUE(scrivel->x().CloseLikeWindowManager(scrivel->mainWindow()))
            << "the main dialog should take part in the WM_DELETE_WINDOW protocol";
        break;
    }
    const std::optional<int> status = scrivel->program().WaitForExit(kWindowTimeout);
    ASSERT_TRUE(status) << "the program did not end; windows: " << scrivel->x().DescribeTopLevels();
    EXPECT_EQ(*status, 0);
    EXPECT_FALSE(scrivel->x().Viewable(scrivel->mainWindow()));
}

INSTANTIATE_TEST_SUITE_P(Ways, EndingTest,
                         testing::Values(Ending::EscapeKey, Ending::CloseButton, Ending::AltF4,
                                         Ending::WindowManagerClose),
                         [](const testing::TestParamInfo<Ending>& info) { return NameOf(info.param); });

}  // namespace
}  // namespace e2e
