// The main dialog driven through its messages: what start-up leaves behind,
// the system menu and its About entry, and the tool and colour buttons.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "app/scrivel_app.h"
#include "res/resource_ids.h"
#include "tests/app/running_dialog.h"

// The program's application object, so that commands reach its table.
CScrivelApp theApp;

namespace {

// Both rectangles are in screen coordinates, so they compare directly. The hidden placeholder
// serves only to give the view its place and size.
TEST(MainDialogStartUp, ViewCoversThePlaceholderExactly) {
    WithMainDialog([](CScrivelDlg& dialog) {
        CRect placeholder;
        dialog.GetDlgItem(kDrawingAreaPlaceholder)->GetWindowRect(&placeholder);
        CRect view;
        dialog.view.GetWindowRect(&view);
        EXPECT_EQ(view.left, placeholder.left);
        EXPECT_EQ(view.top, placeholder.top);
        EXPECT_EQ(view.right, placeholder.right);
        EXPECT_EQ(view.bottom, placeholder.bottom);
        EXPECT_FALSE(platform_test::IsVisible(dialog.GetDlgItem(kDrawingAreaPlaceholder)->m_hWnd));
        EXPECT_TRUE(platform_test::IsVisible(dialog.view.m_hWnd));
    });
}

TEST(MainDialogStartUp, CaptionFocusColourAndTool) {
    WithMainDialog([](CScrivelDlg& dialog) {
        EXPECT_EQ(platform_test::Text(dialog.m_hWnd), "Scrivel");
        // Stops the test when nothing has the focus, as the next line asks for that window's
        // identifier.
        ASSERT_NE(platform_test::FocusedWindow(), nullptr);
        EXPECT_EQ(platform_test::ControlId(platform_test::FocusedWindow()), IDCANCEL);
        EXPECT_EQ(dialog.view.toolState().currentColour, &White);
        EXPECT_EQ(dialog.view.toolState().mode, ModeNone);
        EXPECT_FALSE(dialog.view.toolState().drawing);
        // Neither count can be negative, so a sum of 0 means both are 0.
        EXPECT_EQ(dialog.view.store().lineCount() + dialog.view.store().circleCount(), 0);
    });
}

// Timers of other windows are passed over. The count at the end matters as much as the checks in
// the loop: with no timer on the view the loop would check nothing and pass.
TEST(MainDialogStartUp, RefreshTimerRunsOnTheViewWithIdentifierOne) {
    WithMainDialog([](CScrivelDlg& dialog) {
        int viewTimers = 0;
        for (const platform_test::TimerInfo& timer : platform_test::Timers()) {
            if (timer.window != dialog.view.m_hWnd) continue;
            ++viewTimers;
            EXPECT_EQ(timer.id, kRefreshTimerId);
            EXPECT_EQ(timer.intervalMs, 10u);  // 1 ms, raised to the platform's least
        }
        EXPECT_EQ(viewTimers, 1);
    });
}

TEST(MainDialogStartUp, SystemMenuEndsWithSeparatorAndAbout) {
    WithMainDialog([](CScrivelDlg& dialog) {
        // FALSE asks for the menu as it stands; TRUE would reset it to the system's default and
        // lose the added entries.
        ASSERT_NE(dialog.GetSystemMenu(FALSE), nullptr);
        const std::vector<platform_test::MenuEntry> entries = platform_test::SystemMenuEntries(dialog.m_hWnd);
        const std::size_t count = entries.size();
        // The entries are taken from the end, so the platform may put any number of its own before
        // them. The size is unsigned, so a count below 2 would wrap in count - 2 and read far
        // outside the vector.
        ASSERT_GE(count, 3u);  // the platform's own Close, then ours
        EXPECT_EQ(entries[count - 2].flags, MF_SEPARATOR);
        EXPECT_EQ(entries[count - 1].flags, MF_STRING);
        EXPECT_EQ(entries[count - 1].id, kAboutCommand);
        EXPECT_EQ(entries[count - 1].text, "&About Scrivel...");
    });
}

struct SystemCommandCase {
    UINT command;
    bool opensAbout;
};

std::ostream& operator<<(std::ostream& out, const SystemCommandCase& c) {
    return out << "command 0x" << std::hex << c.command;
}

class SystemCommand : public testing::TestWithParam<SystemCommandCase> {};

// The About box opens for every command whose low 16 bits, with the low four
// cleared, are 16; nothing else opens it.
TEST_P(SystemCommand, OpensTheAboutBoxOnlyForTheAboutValues) {
    // Shared with the queued look, so that it stays sound even if the look
    // were to run after this test had failed and gone.
    struct Seen {
        // Kept apart from aboutOpened so that "looked and found no box" cannot be mistaken for
        // "never looked".
        bool looked = false;
        bool aboutOpened = false;
    };
    const auto seen = std::make_shared<Seen>();
    WithMainDialog([&](CScrivelDlg& dialog) {
        // Looks for the About box from whichever loop runs next: the About
        // box's own when the command opened it, else the dialog's.
        platform_test::RunWhenIdle([seen] {
            seen->looked = true;
            if (CWnd* about = FindWindowCaptioned("About Scrivel")) {
                seen->aboutOpened = true;
                // Closes the box from inside its own message loop. Without this the SendMessage
                // below, which waits for the modal box, would not return.
                about->SendMessage(WM_COMMAND, IDCANCEL, 0);
            }
        });
        // The look has to be queued before this call, which comes back only once the command has
        // been handled.
        dialog.SendMessage(WM_SYSCOMMAND, GetParam().command, 0);
        // When no box opened, the look may still be waiting in the queue, so the loop is run until
        // it has been done. The lambda's ASSERT leaves only the lambda, and the check after it
        // still runs.
        ASSERT_TRUE(platform_test::PumpUntil([&] { return seen->looked; }, 10.0))
            << "the check for the About box never ran";
        EXPECT_EQ(FindWindowCaptioned("About Scrivel"), nullptr) << "the About box is still open";
        EXPECT_TRUE(platform_test::IsEnabled(dialog.m_hWnd)) << "the dialog takes no input after the command";
    });
    EXPECT_EQ(seen->aboutOpened, GetParam().opensAbout) << std::hex << GetParam().command;
}

// Traced through the mask: 17 and 31 both lose their low four bits and become 16, and 0x10010
// becomes 0x0010 = 16 once the upper half is dropped. On the other side 15 becomes 0, 32 stays 32
// and 0xF000 stays as it is.
INSTANTIATE_TEST_SUITE_P(Values, SystemCommand,
                         testing::Values(SystemCommandCase{16, true}, SystemCommandCase{17, true},
                                         SystemCommandCase{31, true},
                                         SystemCommandCase{0x10010, true},
                                         SystemCommandCase{15, false},
                                         SystemCommandCase{32, false},
                                         SystemCommandCase{0xF000, false}));

// A case sets either a mode or a colour, and the null colour decides which pair of checks the test
// makes.
struct ButtonCase {
    int controlId;
    DrawMode mode;                 // ModeNone: a colour button
    const PaletteColour* colour;  // nullptr: a tool button
};

std::ostream& operator<<(std::ostream& out, const ButtonCase& c) {
    return out << "control " << c.controlId;
}

class Buttons : public testing::TestWithParam<ButtonCase> {};

// Each button may change only its own half of the tool state. The other half must keep its start
// value, ModeNone after a colour button and white after a tool button, so a button wired to both
// would fail.
TEST_P(Buttons, SelectTheirToolOrColour) {
    const ButtonCase& button = GetParam();
    WithMainDialog([&](CScrivelDlg& dialog) {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(button.controlId, BN_CLICKED), 0);
        if (button.colour != nullptr) {
            EXPECT_EQ(dialog.view.toolState().currentColour, button.colour);
            EXPECT_EQ(dialog.view.toolState().mode, ModeNone);
        } else {
            EXPECT_EQ(dialog.view.toolState().mode, button.mode);
            EXPECT_EQ(dialog.view.toolState().currentColour, &White);
        }
    });
}

// The colours are given as addresses of palette entries, and the test compares those addresses, so
// an equal colour stored elsewhere would not pass.
INSTANTIATE_TEST_SUITE_P(
    AllButtons, Buttons,
    testing::Values(ButtonCase{kLineButton, ModeLine, nullptr},
                    ButtonCase{kCircleButton, ModeCircle, nullptr},
                    ButtonCase{kRectangleButton, ModeRectangle, nullptr},
                    ButtonCase{kLineLoopButton, ModeLineLoop, nullptr},
                    ButtonCase{kLineStripButton, ModeLineStrip, nullptr},
                    ButtonCase{kRedButton, ModeNone, &Red},
                    ButtonCase{kGreenButton, ModeNone, &Green},
                    ButtonCase{kBlueButton, ModeNone, &Blue},
                    ButtonCase{kOrangeButton, ModeNone, &Orange},
                    ButtonCase{kWhiteButton, ModeNone, &White},
                    ButtonCase{kYellowButton, ModeNone, &Yellow}));

TEST(MainDialog, CloseCommandEndsTheDialog) {
    // An empty answer means the display is ready; any other text ends the test before a dialog is
    // made and is shown in the failure.
    ASSERT_EQ(platform_test::WaitForDisplay(10.0), "");
    CScrivelDlg dialog;
    // Queued beforehand because DoModal does not return until the dialog ends. The command
    // therefore runs inside the dialog's own loop, while the captured dialog is still alive.
    platform_test::RunWhenIdle([&] { dialog.SendMessage(WM_COMMAND, IDCANCEL, 0); });
    // The result is the identifier of the command that closed the dialog, so an end by another
    // route with another result would show here.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
