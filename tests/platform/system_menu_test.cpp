// The system menu: the platform's Close entry and what the program appends;
// shown as a popup on Alt+Space, Shift+F10, the Menu key and a right click on
// the dialog's own background, where choosing an entry sends WM_SYSCOMMAND with its value.

// gtest first: X11's macros (None, Bool) clash with names in its headers.
#include "tests/platform/display_test.h"

namespace {

constexpr UINT kAboutCommand = 16;

// The main dialog with its view, and the About entry appended to its system
// menu as the program does; it records the system commands it gets.
class MenuDialog : public ViewDialog {
public:
    std::vector<UINT> systemCommands;
protected:
    BOOL OnInitDialog() override
    {
        ViewDialog::OnInitDialog();
        CMenu* menu = GetSystemMenu(FALSE);
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, kAboutCommand, "&About Scrivel...");
        return TRUE;
    }
    afx_msg void OnSysCommand(UINT id, LPARAM lParam)
    {
        systemCommands.push_back(id);
        if (id != kAboutCommand) CDialog::OnSysCommand(id, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MenuDialog, ViewDialog)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

using SystemMenuTest = DisplayTest;

TEST_F(SystemMenuTest, HoldsCloseThenWhatTheProgramAppends)
{
    MenuDialog dialog;
    std::vector<platform_test::MenuEntry> entries;
    platform_test::RunWhenIdle([&] {
        entries = platform_test::SystemMenuEntries(dialog.m_hWnd);
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    ASSERT_EQ(entries.size(), 3u);
    std::vector<UINT_PTR> ids;
    std::vector<UINT> flags;
    std::vector<std::string> texts;
    for (const auto& entry : entries) {
        ids.push_back(entry.id);
        flags.push_back(entry.flags);
        texts.push_back(entry.text);
    }
    EXPECT_EQ(ids, (std::vector<UINT_PTR>{SC_CLOSE, 0, kAboutCommand}));
    EXPECT_EQ(flags, (std::vector<UINT>{MF_STRING, MF_SEPARATOR, MF_STRING}));
    EXPECT_EQ(texts, (std::vector<std::string>{"&Close\tAlt+F4", "", "&About Scrivel..."}));
}

// The menu is only added to; asking to put it back is refused, saying so,
// and leaves it as it is.
TEST_F(SystemMenuTest, RevertingIsRefusedAndChangesNothing)
{
    MenuDialog dialog;
    CMenu* reverted = reinterpret_cast<CMenu*>(1);
    std::size_t entriesAfter = 0;
    std::string errors;
    platform_test::RunWhenIdle([&] {
        testing::internal::CaptureStderr();
        reverted = dialog.GetSystemMenu(TRUE);
        errors = testing::internal::GetCapturedStderr();
        entriesAfter = platform_test::SystemMenuEntries(dialog.m_hWnd).size();
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(reverted, nullptr);
    EXPECT_NE(errors.find("System menu: GetSystemMenu: putting the menu back as it was is not offered"),
              std::string::npos) << errors;
    EXPECT_EQ(entriesAfter, 3u);
}

TEST_F(SystemMenuTest, WindowsWithoutTheSystemMenuStyleHaveNone)
{
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "", 0, CRect(0, 0, 50, 50), nullptr, 0));
    EXPECT_EQ(window.GetSystemMenu(FALSE), nullptr);
}

// How the menu is opened, and the mnemonic pressed in it.
struct OpenCase {
    const char* name;
    std::function<void(MenuDialog&)> open;
    const char* key;
    std::vector<UINT> expected;
};

// Names the case in test listings.
void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class SystemMenuPopupTest : public DisplayTest, public testing::WithParamInterface<OpenCase> {};

TEST_P(SystemMenuPopupTest, ChoosingAnEntrySendsItsValue)
{
    MenuDialog dialog;
    platform_test::RunWhenIdle([&] {
        EXPECT_TRUE(WaitForInputFocus(&dialog));
        // The popup runs a loop of its own, which does not come back here
        // until the menu closes; what follows runs from inside that loop.
        // The Escape closes a menu the key left open, or is else the
        // dialog's Cancel.
        GetParam().open(dialog);
        const char* key = GetParam().key;
        bool escaped = false;
        platform_test::RunWhenIdle([key, &escaped] {
            x_input::Tap(key);
            platform_test::RunWhenIdle([&escaped] {
                x_input::Tap("Escape");
                escaped = true;
            });
        });
        const std::size_t expected = GetParam().expected.size();
        EXPECT_TRUE(platform_test::PumpUntil([&] { return escaped && dialog.systemCommands.size() >= expected; },
                                             10.0))
            << "the keys never went out, or the menu sent no command in 10 s";
        // Every key had its chance before the commands are counted.
        EXPECT_TRUE(DeliverSentInput());
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(dialog.systemCommands, GetParam().expected);
}

void RightClickAt(CWnd& dialog, int x, int y)
{
    const CRect rect = ScreenRect(&dialog);
    x_input::MoveTo(rect.left + x, rect.top + y);
    x_input::Click(3);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SystemMenuPopupTest,
    testing::Values(
        OpenCase{"AltSpaceThenA", [](MenuDialog&) { x_input::Tap("space", "Alt_L"); }, "a", {kAboutCommand}},
        OpenCase{"ShiftF10ThenA", [](MenuDialog&) { x_input::Tap("F10", "Shift_L"); }, "a", {kAboutCommand}},
        OpenCase{"MenuKeyThenA", [](MenuDialog&) { x_input::Tap("Menu"); }, "a", {kAboutCommand}},
        // F10 alone is no menu key: the dialog has no menu bar.
        OpenCase{"F10AloneOpensNothing", [](MenuDialog&) { x_input::Tap("F10"); }, "a", {}},
        OpenCase{"RightClickOnBackgroundThenA", [](MenuDialog& d) { RightClickAt(d, 8, 400); }, "a",
                 {kAboutCommand}},
        OpenCase{"RightClickOnBackgroundThenC", [](MenuDialog& d) { RightClickAt(d, 8, 400); }, "c", {SC_CLOSE}},
        OpenCase{"RightClickOnAButtonOpensNothing",
                 [](MenuDialog& d) { ClickOn(d.GetDlgItem(kButtonIds[0]), 3); }, "a", {}},
        OpenCase{"RightClickInTheViewOpensNothing", [](MenuDialog& d) { ClickOn(&d.view, 3); }, "a", {}}),
    [](const testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

TEST_F(SystemMenuTest, SystemCommandCloseEndsAModalDialogWithCancel)
{
    MenuDialog dialog;
    platform_test::RunWhenIdle([&] { dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.systemCommands, std::vector<UINT>{SC_CLOSE});
}

}  // namespace
