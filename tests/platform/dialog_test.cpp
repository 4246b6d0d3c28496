// Dialogs from templates: sizes in dialog units through the font's base
// units, controls in template order (the Tab order), the focus on the first
// tab stop, the keys and clicks that reach the buttons, the ways a dialog
// ends, and modal dialogs over their owner.

// gtest first: X11's macros (None, Bool) clash with names in its headers.
#include "tests/platform/display_test.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

int FocusId()
{
    HWND focus = platform_test::FocusedWindow();
    return focus ? platform_test::ControlId(focus) : 0;
}

CPoint Centre(const CRect& rect) { return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2); }

using DialogTest = DisplayTest;

TEST_F(DialogTest, SizesAreDialogUnitsThroughTheFontsBaseUnits)
{
    const int baseX = platform_test::DialogBaseUnitX();
    const int baseY = platform_test::DialogBaseUnitY();
    // An 8-point sans-serif font at 96 dpi.
    EXPECT_GE(baseX, 5);
    EXPECT_LE(baseX, 9);
    EXPECT_GE(baseY, 11);
    EXPECT_LE(baseY, 17);

    RecordingDialog dialog;
    CRect client, placeholder;
    platform_test::RunWhenIdle([&] {
        dialog.GetClientRect(&client);
        dialog.GetDlgItem(kPlaceholder)->GetWindowRect(&placeholder);
        dialog.ScreenToClient(&placeholder);
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();

    // x = units * base / 4 and y = units * base / 8, rounded to nearest.
    EXPECT_EQ(client.Width(), (450 * baseX + 2) / 4);
    EXPECT_EQ(client.Height(), (291 * baseY + 4) / 8);
    EXPECT_EQ(placeholder.left, (66 * baseX + 2) / 4);
    EXPECT_EQ(placeholder.top, (7 * baseY + 4) / 8);
    EXPECT_EQ(placeholder.right, (443 * baseX + 2) / 4);
    EXPECT_EQ(placeholder.bottom, (284 * baseY + 4) / 8);
    const RECT converted = platform_test::DialogUnitsToPixels(RECT{66, 7, 66 + 377, 7 + 277});
    EXPECT_EQ(converted.left, placeholder.left);
    EXPECT_EQ(converted.bottom, placeholder.bottom);
}

TEST_F(DialogTest, ControlsComeInTemplateOrderAndTheFocusStartsOnTheFirstTabStop)
{
    RecordingDialog dialog;
    std::vector<int> ids;
    std::vector<bool> visible;
    std::string caption, closeText;
    int focus = 0;
    platform_test::RunWhenIdle([&] {
        for (HWND child : platform_test::Children(dialog.m_hWnd)) {
            ids.push_back(platform_test::ControlId(child));
            visible.push_back(platform_test::IsVisible(child));
        }
        caption = platform_test::Text(dialog.m_hWnd);
        closeText = platform_test::Text(dialog.GetDlgItem(IDCANCEL)->m_hWnd);
        focus = FocusId();
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();

    std::vector<int> expected = {IDCANCEL, kPlaceholder};
    expected.insert(expected.end(), kButtonIds.begin(), kButtonIds.end());
    EXPECT_EQ(ids, expected);
    ASSERT_EQ(visible.size(), expected.size());
    EXPECT_FALSE(visible[1]);  // the placeholder never shows
    EXPECT_TRUE(visible[0]);
    EXPECT_TRUE(visible.back());
    EXPECT_EQ(caption, kButtonsDialogCaption);
    EXPECT_EQ(closeText, "Close");
    EXPECT_EQ(focus, IDCANCEL);
}

TEST_F(DialogTest, TabMovesThroughTheButtonsInTemplateOrder)
{
    RecordingDialog dialog;
    std::vector<int> order;
    platform_test::RunWhenIdle([&] {
        EXPECT_TRUE(WaitForInputFocus(&dialog));
        order.push_back(FocusId());
        for (std::size_t i = 0; i < kButtonIds.size() + 1; ++i) {
            x_input::Tap("Tab");
            const int before = order.back();
            platform_test::PumpUntil([&] { return FocusId() != before; }, 2.0);
            order.push_back(FocusId());
        }
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    // The placeholder is no tab stop; after the last button comes the first.
    std::vector<int> expected = {IDCANCEL};
    expected.insert(expected.end(), kButtonIds.begin(), kButtonIds.end());
    expected.push_back(IDCANCEL);
    EXPECT_EQ(order, expected);
}

TEST_F(DialogTest, SpaceClicksTheFocusedPushButton)
{
    RecordingDialog dialog;
    platform_test::RunWhenIdle([&] {
        EXPECT_TRUE(WaitForInputFocus(&dialog));
        x_input::Tap("Tab");  // from Close to the first button
        platform_test::PumpUntil([] { return FocusId() == kButtonIds[0]; }, 2.0);
        x_input::Tap("space");
        platform_test::PumpUntil([&] { return !dialog.commands.empty(); }, 2.0);
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.commands, std::vector<int>{kButtonIds[0]});
}

TEST_F(DialogTest, ClickingAButtonSendsItsCommand)
{
    RecordingDialog dialog;
    platform_test::RunWhenIdle([&] {
        EXPECT_TRUE(WaitForInputFocus(&dialog));
        ClickOn(dialog.GetDlgItem(kButtonIds[2]));
        EXPECT_TRUE(platform_test::PumpUntil([&] { return !dialog.commands.empty(); }, 10.0));
        // A right click on a button does nothing; the left click after it,
        // which arrives after it, shows that it had its chance.
        ClickOn(dialog.GetDlgItem(kButtonIds[4]), 3);
        ClickOn(dialog.GetDlgItem(kButtonIds[3]));
        EXPECT_TRUE(platform_test::PumpUntil([&] { return dialog.commands.size() >= 2; }, 10.0));
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(dialog.commands, (std::vector<int>{kButtonIds[2], kButtonIds[3]}));
}

// Each way of closing the dialog is its Cancel command.
struct CloseCase {
    const char* name;
    std::function<void(RecordingDialog&)> close;
};

// Names the case in test listings.
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class DialogCloseTest : public DisplayTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(DialogCloseTest, EndsTheDialogWithCancel)
{
    RecordingDialog dialog;
    platform_test::RunWhenIdle([&] {
        EXPECT_TRUE(WaitForInputFocus(&dialog));
        GetParam().close(dialog);
        // Should the close not work, end the dialog anyway, with another result.
        if (!platform_test::PumpUntil([&] { return !dialog.commands.empty(); }, 2.0)) dialog.EndDialog(99);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.commands, std::vector<int>{IDCANCEL});
}

void SendDeleteWindow(RecordingDialog& dialog)
{
    SendWindowClose(platform_test::NativeDisplay(), platform_test::NativeWindow(dialog.m_hWnd));
}

INSTANTIATE_TEST_SUITE_P(
    AllWays, DialogCloseTest,
    testing::Values(CloseCase{"Escape", [](RecordingDialog&) { x_input::Tap("Escape"); }},
                    CloseCase{"AltF4", [](RecordingDialog&) { x_input::Tap("F4", "Alt_L"); }},
                    CloseCase{"CloseBox", SendDeleteWindow},
                    CloseCase{"SystemCommandClose",
                              [](RecordingDialog& dialog) { dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }},
                    CloseCase{"WmClose", [](RecordingDialog& dialog) { dialog.SendMessage(WM_CLOSE); }},
                    CloseCase{"CloseButton", [](RecordingDialog& dialog) { ClickOn(dialog.GetDlgItem(IDCANCEL)); }}),
    [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

TEST_F(DialogTest, DialogHasAFixedSizeNoMinimiseOrMaximiseBoxAndIsCentredOnTheScreen)
{
    RecordingDialog dialog;
    XSizeHints hints{};
    long supplied = 0;
    std::vector<long> motif;
    CRect rect;
    platform_test::RunWhenIdle([&] {
        auto* display = static_cast<Display*>(platform_test::NativeDisplay());
        const Window window = platform_test::NativeWindow(dialog.m_hWnd);
        XGetWMNormalHints(display, window, &hints, &supplied);
        const Atom motifHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, motifHints, 0, 5, False, motifHints, &type, &format, &count, &remaining,
                           &data);
        if (data) {
            motif.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
            XFree(data);
        }
        dialog.GetWindowRect(&rect);
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(hints.min_width, rect.Width());
    EXPECT_EQ(hints.max_width, rect.Width());
    EXPECT_EQ(hints.min_height, rect.Height());
    EXPECT_EQ(hints.max_height, rect.Height());
    // The window manager is told: move and close only; a title, a system
    // menu and a border, but no sizing border and no minimise or maximise box.
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[1], 4 | 32);
    EXPECT_EQ(motif[2], 2 | 8 | 16);
    // Xvfb's screen is 1280 x 1024 and has no panels.
    EXPECT_NEAR(Centre(rect).x, 640, 1);
    EXPECT_NEAR(Centre(rect).y, 512, 1);
}

class HelpApp : public CWinApp {
public:
    int helps = 0;
    afx_msg void OnHelp() { ++helps; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HelpApp, CWinApp)
    ON_COMMAND(ID_HELP, &HelpApp::OnHelp)
END_MESSAGE_MAP()

TEST_F(DialogTest, F1IsTheHelpCommandWhichTheApplicationTakes)
{
    HelpApp app;
    RecordingDialog dialog;
    platform_test::RunWhenIdle([&] {
        EXPECT_TRUE(WaitForInputFocus(&dialog));
        x_input::Tap("F1");
        platform_test::PumpUntil([&] { return app.helps > 0; }, 2.0);
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(app.helps, 1);
    EXPECT_EQ(dialog.commands, std::vector<int>{static_cast<int>(ID_HELP)});
}

TEST_F(DialogTest, ModalBoxDisablesItsOwnerWhoseTimersGoOn)
{
    RecordingDialog main;
    INT_PTR aboutResult = 0;
    bool ownerEnabledDuring = true, ownerEnabledAfter = false;
    int focusInAbout = 0;
    int ticksWhileOpen = 0;
    std::vector<int> mainCommandsWhileOpen;
    CPoint mainCentre, aboutCentre;
    platform_test::RunWhenIdle([&] {
        main.SetTimer(5, 10, nullptr);
        RecordingDialog about(kSmallDialog, &main);
        platform_test::RunWhenIdle([&] {
            EXPECT_TRUE(WaitForInputFocus(&about));
            ownerEnabledDuring = platform_test::IsEnabled(main.m_hWnd);
            focusInAbout = FocusId();
            mainCentre = Centre(ScreenRect(&main));
            aboutCentre = Centre(ScreenRect(&about));
            const int ticksBefore = main.ticks;
            ClickOn(main.GetDlgItem(kButtonIds[0]));  // the owner takes no input meanwhile
            // ...and its timer goes on: wait for the ticks, then for the
            // click to have had its chance.
            platform_test::PumpUntil([&] { return main.ticks - ticksBefore > 5; }, 10.0);
            EXPECT_TRUE(DeliverSentInput());
            ticksWhileOpen = main.ticks - ticksBefore;
            mainCommandsWhileOpen = main.commands;
            EXPECT_TRUE(WaitForInputFocus(&about));
            x_input::Tap("Return");  // the default push button, OK
            if (!platform_test::PumpUntil([&] { return !about.commands.empty(); }, 2.0)) about.EndDialog(99);
        });
        aboutResult = about.DoModal();
        ownerEnabledAfter = platform_test::IsEnabled(main.m_hWnd);
        main.EndDialog(IDOK);
    });
    main.DoModal();

    EXPECT_EQ(aboutResult, IDOK);
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_TRUE(ownerEnabledAfter);
    EXPECT_EQ(focusInAbout, IDOK);
    EXPECT_GT(ticksWhileOpen, 5);
    EXPECT_TRUE(mainCommandsWhileOpen.empty());
    EXPECT_NEAR(aboutCentre.x, mainCentre.x, 1);
    EXPECT_NEAR(aboutCentre.y, mainCentre.y, 1);
}

TEST_F(DialogTest, MissingTemplateFailsWithMinusOne)
{
    CDialog dialog(999);
    testing::internal::CaptureStderr();
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Dialogs: DoModal: the resources have no dialog template 999"),
              std::string::npos);
}

}  // namespace
