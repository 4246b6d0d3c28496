// Scrivel's main dialog on Windows, run for real and driven with real input:
// what start-up shows, a line drawn with the mouse that the view then shows,
// the About box through the system menu, and the ways the dialog closes.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/scrivel_app.h"
#include "app/scrivel_dlg.h"
#include "res/resource_ids.h"
#include "tests/app/running_dialog_windows.h"
#include "tests/app/windows_input.h"

// The program's application object, so that the dialog is its main window.
CScrivelApp theApp;

namespace {

using windows_test::RunMainDialog;
using windows_test::Step;
using windows_test::WaitUntilShown;

HWND Control(CScrivelDlg& dialog, int id) { return GetDlgItem(dialog.m_hWnd, id); }

// Once the dialog shows: the Line tool, a left click at (100, 75) of the
// view and a right click at (300, 225), as a person draws a line; then `then`.
std::vector<Step> DrawALineThen(CScrivelDlg& dialog, std::vector<Step> then)
{
    std::vector<Step> steps{
        WaitUntilShown(dialog),
        {"", nullptr, [&dialog] { windows_test::Click(windows_test::Middle(Control(dialog, kLineButton))); }},
        {"the Line tool chosen", [&dialog] { return dialog.view.toolState().mode == ModeLine; },
         [&dialog] { windows_test::Click(windows_test::ScreenPoint(dialog.view.m_hWnd, 100, 75)); }},
        {"the start point placed", [&dialog] { return dialog.view.toolState().drawing; },
         [&dialog] { windows_test::Click(windows_test::ScreenPoint(dialog.view.m_hWnd, 300, 225), true); }},
    };
    steps.insert(steps.end(), std::make_move_iterator(then.begin()), std::make_move_iterator(then.end()));
    return steps;
}

Step PressEscape() { return {"", nullptr, [] { windows_test::PressKeys({VK_ESCAPE}); }}; }

struct Button {
    int id;
    const wchar_t* label;
};

const Button kButtons[] = {
    {IDCANCEL, L"Close"},         {kSaveButton, L"Save"},     {kLineButton, L"Line"},
    {kLineLoopButton, L"Line Loop"}, {kCircleButton, L"Circle"}, {kLineStripButton, L"Line Strip"},
    {kRectangleButton, L"Rectangle"}, {kRedButton, L"Red"},    {kGreenButton, L"Green"},
    {kBlueButton, L"Blue"},       {kOrangeButton, L"Orange"}, {kWhiteButton, L"White"},
    {kYellowButton, L"yellow"},
};

TEST(MainDialogOnWindows, StartsCentredWithItsButtonsTheViewAndTheAboutEntry)
{
    CScrivelDlg dialog;
    const INT_PTR result = RunMainDialog(dialog, {
        WaitUntilShown(dialog),
        {"", nullptr, [&dialog] {
             EXPECT_EQ(windows_test::TextOf(dialog.m_hWnd), L"Scrivel");
             const LONG style = GetWindowLongW(dialog.m_hWnd, GWL_STYLE);
             EXPECT_TRUE(style & WS_SYSMENU);
             EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) << std::hex << style;

             for (const Button& button : kButtons) {
                 HWND control = Control(dialog, button.id);
                 ASSERT_NE(control, nullptr) << button.id;
                 EXPECT_TRUE(IsWindowVisible(control)) << button.id;
                 EXPECT_EQ(windows_test::TextOf(control), button.label) << button.id;
             }
             EXPECT_EQ(GetFocus(), Control(dialog, IDCANCEL));

             // The view lies exactly over the placeholder, which never shows.
             HWND placeholder = Control(dialog, kDrawingAreaPlaceholder);
             EXPECT_FALSE(IsWindowVisible(placeholder));
             RECT placeholderRect;
             RECT viewRect;
             GetWindowRect(placeholder, &placeholderRect);
             GetWindowRect(dialog.view.m_hWnd, &viewRect);
             EXPECT_TRUE(EqualRect(&placeholderRect, &viewRect));
             EXPECT_TRUE(IsWindowVisible(dialog.view.m_hWnd));

             // Its window class: own device context, black background, no
             // double clicks, no cursor of its own.
             EXPECT_EQ(GetClassLongPtrW(dialog.view.m_hWnd, GCL_STYLE), CS_HREDRAW | CS_VREDRAW | CS_OWNDC);
             EXPECT_EQ(GetClassLongPtrW(dialog.view.m_hWnd, GCLP_HBRBACKGROUND),
                       reinterpret_cast<ULONG_PTR>(GetStockObject(BLACK_BRUSH)));
             EXPECT_EQ(GetClassLongPtrW(dialog.view.m_hWnd, GCLP_HCURSOR), 0u);
             // The refresh timer runs on the view under its known id: the
             // system kills a timer of that id there; it starts again as the
             // dialog starts it.
             EXPECT_TRUE(KillTimer(dialog.view.m_hWnd, kRefreshTimerId));
             dialog.view.SetTimer(kRefreshTimerId, 1, nullptr);

             // Centred on the screen's work area.
             RECT workArea;
             SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
             RECT frame;
             GetWindowRect(dialog.m_hWnd, &frame);
             EXPECT_LE(std::abs((frame.left + frame.right) - (workArea.left + workArea.right)), 1);
             EXPECT_LE(std::abs((frame.top + frame.bottom) - (workArea.top + workArea.bottom)), 1);

             // The system menu ends with a separator and the About entry.
             HMENU menu = GetSystemMenu(dialog.m_hWnd, FALSE);
             const int count = GetMenuItemCount(menu);
             ASSERT_GE(count, 2);
             wchar_t text[64] = L"";
             MENUITEMINFOW item{};
             item.cbSize = sizeof item;
             item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
             item.dwTypeData = text;
             item.cch = 64;
             ASSERT_TRUE(GetMenuItemInfoW(menu, count - 1, TRUE, &item));
             EXPECT_EQ(item.wID, kAboutCommand);
             EXPECT_STREQ(text, L"&About Scrivel...");
             item.dwTypeData = nullptr;
             item.cch = 0;
             ASSERT_TRUE(GetMenuItemInfoW(menu, count - 2, TRUE, &item));
             EXPECT_TRUE(item.fType & MFT_SEPARATOR);
         }},
        PressEscape(),
    });
    EXPECT_EQ(result, IDCANCEL);
}

// The program's manifest (a resource of this test too, as of scrivel.exe):
// the system draws the dialog's buttons with version 6 of the common
// controls (their visual styles), and leaves scaling to the program, which
// draws at the screen's DPI on every monitor.
TEST(MainDialogOnWindows, DrawsItsButtonsWithVisualStylesAtTheScreensDpi)
{
    EXPECT_TRUE(IsProcessDPIAware());
    // Per monitor: PerMonitorV2 where the system has it (Windows 10 1703 and
    // later), PerMonitor (V1) elsewhere, Wine 8 among them.
    EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()), DPI_AWARENESS_PER_MONITOR_AWARE);

    CScrivelDlg dialog;
    const INT_PTR result = RunMainDialog(dialog, {
        WaitUntilShown(dialog),
        {"", nullptr, [&dialog] {
             // A button of version 6 is the common controls' own, not the
             // system's classic one.
             const auto procedure = reinterpret_cast<LPCWSTR>(GetClassLongPtrW(Control(dialog, kLineButton), GCLP_WNDPROC));
             HMODULE owner = nullptr;
             GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                procedure, &owner);
             EXPECT_EQ(owner, GetModuleHandleW(L"comctl32.dll")) << "the Line button is not a common controls 6 button";
         }},
        PressEscape(),
    });
    EXPECT_EQ(result, IDCANCEL);
}

// The colour of the view's picture at a window pixel (origin top-left), read
// from the back buffer: Wine never shows a GL child window's picture on the
// X screen, and its front buffer reads black. Once the picture stops
// changing, the back buffer holds it whether a swap copies or exchanges the
// buffers, so the checks below wait for the colour they expect.
struct Rgb {
    GLubyte r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

Rgb ShownPixel(HWND view, int x, int y)
{
    RECT client;
    GetClientRect(view, &client);
    Rgb pixel{};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, client.bottom - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

TEST(MainDialogOnWindows, DrawsALineWithTheMouseAndShowsIt)
{
    CScrivelDlg dialog;
    RECT client{};
    const INT_PTR result = RunMainDialog(dialog, {
        WaitUntilShown(dialog),
        {"", nullptr, [&] {
             GetClientRect(dialog.view.m_hWnd, &client);
             windows_test::Click(windows_test::Middle(Control(dialog, kLineButton)));
         }},
        {"the Line tool chosen", [&] { return dialog.view.toolState().mode == ModeLine; },
         [&] { windows_test::Click(windows_test::ScreenPoint(dialog.view.m_hWnd, 100, 75)); }},
        {"the start point placed", [&] { return dialog.view.toolState().drawing; },
         [&] { windows_test::MoveTo(windows_test::ScreenPoint(dialog.view.m_hWnd, 300, 225)); }},
        {"", nullptr, [&] { windows_test::Click(windows_test::ScreenPoint(dialog.view.m_hWnd, 300, 225), true); }},
        {"the line committed", [&] { return dialog.view.store().lineCount() == 1; }, nullptr},
        // The line's middle shows white on the black view once a tick has drawn it.
        {"the line shown in white", [&] { return ShownPixel(dialog.view.m_hWnd, 200, 150) == Rgb{255, 255, 255}; },
         [&] {
             EXPECT_EQ(ShownPixel(dialog.view.m_hWnd, 100, 225), (Rgb{0, 0, 0}));
             const LineShape& line = dialog.view.store().lines[0];
             const float width = static_cast<float>(client.right);
             const float height = static_cast<float>(client.bottom);
             EXPECT_FLOAT_EQ(line.start.x, 100 / width);
             EXPECT_FLOAT_EQ(line.start.y, (height - 75) / height);
             EXPECT_FLOAT_EQ(line.end.x, 300 / width);
             EXPECT_FLOAT_EQ(line.end.y, (height - 225) / height);
             EXPECT_EQ(line.colour, &White);
         }},
        PressEscape(),
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST(MainDialogOnWindows, AboutBoxOpensFromTheSystemMenuAndItsOkClosesIt)
{
    CScrivelDlg dialog;
    HWND about = nullptr;
    const INT_PTR result = RunMainDialog(dialog, {
        WaitUntilShown(dialog),
        {"", nullptr, [] { windows_test::PressKeys({VK_MENU, VK_SPACE}); }},
        {"the system menu open", [] { HWND menu = FindWindowW(L"#32768", nullptr); return menu && IsWindowVisible(menu); },
         // Up from the first entry is the last one, About.
         [] { windows_test::PressKeys({VK_UP}); windows_test::PressKeys({VK_RETURN}); }},
        {"the About box shown", [&] { return (about = windows_test::ShownWindowCaptioned(L"About Scrivel")) != nullptr; },
         [&] {
             // The main dialog takes no input meanwhile.
             EXPECT_FALSE(IsWindowEnabled(dialog.m_hWnd));
             windows_test::Click(windows_test::Middle(GetDlgItem(about, IDOK)));
         }},
        {"the About box closed", [&] { return !IsWindow(about) && IsWindowEnabled(dialog.m_hWnd); }, nullptr},
        WaitUntilShown(dialog),
        PressEscape(),
    });
    EXPECT_EQ(result, IDCANCEL);
}

// The system menu's popup, while it shows.
HWND OpenMenu()
{
    HWND menu = FindWindowW(L"#32768", nullptr);
    return menu && IsWindowVisible(menu) ? menu : nullptr;
}

// A point of the dialog's grey background: between the button column and
// the view, in dialog units.
POINT Background(CScrivelDlg& dialog)
{
    RECT spot{61, 150, 61, 150};
    MapDialogRect(dialog.m_hWnd, &spot);
    return windows_test::ScreenPoint(dialog.m_hWnd, spot.left, spot.top);
}

// The ways to About that F1's help names besides Alt+Space, each opening the
// system menu where the person looks: at the pointer for a click, at the
// client area's top-left corner for a key.
struct MenuWay {
    const char* name;
    std::function<void(CScrivelDlg&)> open;
    bool atPointer;
};

std::ostream& operator<<(std::ostream& out, const MenuWay& way) { return out << way.name; }

class SystemMenuWays : public testing::TestWithParam<MenuWay> {};

TEST_P(SystemMenuWays, OpenTheSystemMenuWhoseAboutEntryOpensTheAboutBox)
{
    CScrivelDlg dialog;
    POINT expectedCorner{};
    HWND about = nullptr;
    const INT_PTR result = RunMainDialog(dialog, {
        WaitUntilShown(dialog),
        {"", nullptr, [&] {
             expectedCorner = GetParam().atPointer ? Background(dialog) : windows_test::ScreenPoint(dialog.m_hWnd, 0, 0);
             GetParam().open(dialog);
         }},
        {"the system menu open", [] { return OpenMenu() != nullptr; },
         [&] {
             RECT menu;
             GetWindowRect(OpenMenu(), &menu);
             EXPECT_LE(std::abs(menu.left - expectedCorner.x), 2) << menu.left << " vs " << expectedCorner.x;
             EXPECT_LE(std::abs(menu.top - expectedCorner.y), 2) << menu.top << " vs " << expectedCorner.y;
             // Up from the first entry is the last one, About.
             windows_test::PressKeys({VK_UP});
             windows_test::PressKeys({VK_RETURN});
         }},
        {"the About box shown", [&] { return (about = windows_test::ShownWindowCaptioned(L"About Scrivel")) != nullptr; },
         [&] { windows_test::Click(windows_test::Middle(GetDlgItem(about, IDOK))); }},
        {"the About box closed", [&] { return !IsWindow(about) && IsWindowEnabled(dialog.m_hWnd); }, nullptr},
        WaitUntilShown(dialog),
        PressEscape(),
    });
    EXPECT_EQ(result, IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(
    AsF1Says, SystemMenuWays,
    testing::Values(
        MenuWay{"RightClickOnTheBackground",
                [](CScrivelDlg& dialog) { windows_test::Click(Background(dialog), true); }, true},
        MenuWay{"ShiftF10", [](CScrivelDlg&) { windows_test::PressKeys({VK_SHIFT, VK_F10}); }, false},
        MenuWay{"MenuKey", [](CScrivelDlg&) { windows_test::PressKeys({VK_APPS}); }, false}),
    [](const testing::TestParamInfo<MenuWay>& info) { return std::string(info.param.name); });

// The right button in the view finishes a shape and opens no menu; on the
// background beside it, the same click opens the menu.
TEST(MainDialogOnWindows, ARightClickInTheViewFinishesTheShapeAndOpensNoMenu)
{
    CScrivelDlg dialog;
    const INT_PTR result = RunMainDialog(dialog, DrawALineThen(dialog, {
        // A menu opened by the release would show before the release's
        // handling ends, so before this step can run.
        {"the line committed", [&] { return dialog.view.store().lineCount() == 1; },
         [&] {
             EXPECT_EQ(OpenMenu(), nullptr) << "a right click in the view opened the system menu";
             windows_test::Click(Background(dialog), true);
         }},
        {"the system menu open from the background", [] { return OpenMenu() != nullptr; },
         [] { windows_test::PressKeys({VK_ESCAPE}); }},
        {"the system menu closed", [] { return OpenMenu() == nullptr; }, nullptr},
        WaitUntilShown(dialog),
        PressEscape(),
    }));
    EXPECT_EQ(result, IDCANCEL);
}

TEST(MainDialogOnWindows, F1ShowsHowToDraw)
{
    CScrivelDlg dialog;
    HWND help = nullptr;
    const INT_PTR result = RunMainDialog(dialog, {
        WaitUntilShown(dialog),
        {"", nullptr, [] { windows_test::PressKeys({VK_F1}); }},
        // A message box titled with the main dialog's caption, owned by it.
        {"the help box shown", [&] {
             help = windows_test::ShownWindowCaptioned(L"Scrivel");
             if (help == dialog.m_hWnd) help = nullptr;
             return help != nullptr && GetForegroundWindow() == help;
         },
         [&] {
             EXPECT_EQ(GetWindow(help, GW_OWNER), dialog.m_hWnd);
             windows_test::PressKeys({VK_RETURN});
         }},
        {"the help box closed", [&] { return !IsWindow(help); }, nullptr},
        WaitUntilShown(dialog),
        PressEscape(),
    });
    EXPECT_EQ(result, IDCANCEL);
}

struct SaveCase {
    const char* name;
    const wchar_t* typedName;  // what the person types in the save dialog
    const wchar_t* savedName;  // the file's name
};

std::ostream& operator<<(std::ostream& out, const SaveCase& c) { return out << c.name; }

class Saving : public testing::TestWithParam<SaveCase> {};

std::string ContentsOf(const std::wstring& path)
{
    std::string contents;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return contents;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) contents.append(buffer, got);
    CloseHandle(file);
    return contents;
}

// A line drawn, then saved through the system's save dialog under a full
// path typed as a person types it: the file has that name, every character
// kept, with ".dxf" added when the name has no extension, and holds the line.
TEST_P(Saving, WritesTheDrawingUnderTheTypedName)
{
    wchar_t temporary[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, temporary);
    const std::wstring folder = std::wstring(temporary) + L"scrivel-save-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring typed = folder + L"\\" + GetParam().typedName;
    const std::wstring path = folder + L"\\" + GetParam().savedName;
    DeleteFileW(path.c_str());

    CScrivelDlg dialog;
    HWND saveAs = nullptr;
    const INT_PTR result = RunMainDialog(dialog, DrawALineThen(dialog, {
        {"the line committed", [&] { return dialog.view.store().lineCount() == 1; },
         [&] { windows_test::Click(windows_test::Middle(Control(dialog, kSaveButton))); }},
        {"the save dialog shown and active",
         [&] {
             saveAs = windows_test::ShownWindowCaptioned(L"Save As");
             return saveAs && GetForegroundWindow() == saveAs;
         },
         [&] {
             windows_test::Type(typed);
             windows_test::PressKeys({VK_RETURN});
         }},
        {"the save dialog closed", [&] { return !IsWindow(saveAs); }, nullptr},
        WaitUntilShown(dialog),
        PressEscape(),
    }));
    EXPECT_EQ(result, IDCANCEL);

    const std::string contents = ContentsOf(path);
    EXPECT_EQ(contents.rfind("0\r\nSECTION\r\n2\r\nHEADER\r\n", 0), 0u) << "no DXF file under the name saved";
    EXPECT_EQ(GetFileAttributesW((folder + L"\\sketch1").c_str()), INVALID_FILE_ATTRIBUTES) << "saved without .dxf";
    EXPECT_NE(contents.find("0\r\nLINE\r\n8\r\n2\r\n62\r\n7\r\n"), std::string::npos);
    EXPECT_TRUE(contents.ends_with("\r\n0\r\nEOF"));
    DeleteFileW(path.c_str());
    RemoveDirectoryW(folder.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Names, Saving,
    testing::Values(SaveCase{"WithTheDxfExtension", L"line.dxf", L"line.dxf"},
                    SaveCase{"WithoutAnExtension", L"sketch1", L"sketch1.dxf"},
                    SaveCase{"WithAnotherExtension", L"cut.r12", L"cut.r12"},
                    SaveCase{"OutsideAscii", L"Zeichnung \u00fc\u20ac \u00e6\u00f8.dxf", L"Zeichnung \u00fc\u20ac \u00e6\u00f8.dxf"}),
    [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

struct ClosingCase {
    const char* name;
    std::function<void(CScrivelDlg&)> close;
};

std::ostream& operator<<(std::ostream& out, const ClosingCase& c) { return out << c.name; }

class Closing : public testing::TestWithParam<ClosingCase> {};

TEST_P(Closing, EndsTheDialogAsCancel)
{
    CScrivelDlg dialog;
    const INT_PTR result = RunMainDialog(dialog, {
        WaitUntilShown(dialog),
        {"", nullptr, [&] { GetParam().close(dialog); }},
    });
    EXPECT_EQ(result, IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Closing,
    testing::Values(
        ClosingCase{"Escape", [](CScrivelDlg&) { windows_test::PressKeys({VK_ESCAPE}); }},
        ClosingCase{"AltF4", [](CScrivelDlg&) { windows_test::PressKeys({VK_MENU, VK_F4}); }},
        ClosingCase{"CloseButton",
                    [](CScrivelDlg& dialog) { windows_test::Click(windows_test::Middle(Control(dialog, IDCANCEL))); }},
        ClosingCase{"CloseBox",
                    [](CScrivelDlg& dialog) {
                        const POINT closeBox = windows_test::CloseBox(dialog.m_hWnd);
                        if (closeBox.x == -1) {
                            ADD_FAILURE() << "the caption has no close box";
                            dialog.EndDialog(-1);
                            return;
                        }
                        windows_test::Click(closeBox);
                    }}),
    [](const testing::TestParamInfo<ClosingCase>& info) { return std::string(info.param.name); });

}  // namespace
