// The question at start about a kept drawing, on Windows: the system's
// Yes/No message box over the main dialog. Return (Yes, the default button)
// shows the kept shapes in their colours as an unsaved drawing; Escape (No)
// leaves the drawing empty.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/scrivel_dlg.h"
#include "export/dxf_writer.h"
#include "files/atomic_file.h"
#include "files/file_system.h"
#include "tests/app/running_dialog_windows.h"
#include "tests/app/windows_input.h"

namespace {

using windows_test::RunMainDialog;
using windows_test::Step;
using windows_test::WaitUntilShown;

// Red and green both differ from the white that the dialog starts with, so a restored shape that
// took the current colour instead of its own would show.
DrawingStore KeptDrawing()
{
    DrawingStore store;
    store.lines.push_back(LineShape{{0.1f, 0.9f, 1.0f, 0.0f}, {0.9f, 0.9f, 1.0f, 0.0f}, &Red});
    store.circles.push_back(CircleShape{{0.5f, 0.5f, 1.0f, 0.0f}, &Green, 0.3f});
    return store;
}

// %LOCALAPPDATA% pointed at a folder of the test's own, which holds one kept
// copy in Scrivel's folder there; put back afterwards.
class KeptCopyFolder {
public:
    // The variable is changed before any path is worked out from it, so the copy lands in the
    // test's folder and not in the user's.
    KeptCopyFolder()
    {
        wchar_t temp[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, temp);
        wchar_t name[MAX_PATH] = L"";
        // With 0 as its number, GetTempFileNameW creates an empty file to reserve a unique name.
        // That file has to go before a folder can take the name.
        GetTempFileNameW(temp, L"kpt", 0, name);
        DeleteFileW(name);
        CreateDirectoryW(name, nullptr);
        root_ = name;
        // The result points into the environment, so it is copied before the variable is
        // overwritten. When the variable is unset, old_ stays empty.
        if (const wchar_t* old = _wgetenv(L"LOCALAPPDATA")) old_ = old;
        _wputenv_s(L"LOCALAPPDATA", root_.c_str());
        const std::string folder = *PathFromEnvironment("LOCALAPPDATA") + "\\Scrivel";
        EXPECT_EQ(MakeFolders(folder), "");
        text = DxfTextOf(KeptDrawing());
        EXPECT_EQ(WriteFileAtomically(folder + "\\unsaved-2026-01-02-03-04-05.dxf", text), "");
    }
    ~KeptCopyFolder()
    {
        // Setting an empty value removes the variable on Windows, so one that was unset before the
        // test is unset again.
        _wputenv_s(L"LOCALAPPDATA", old_.c_str());
        const std::wstring command = L"cmd /c rmdir /s /q \"" + root_ + L"\"";
        _wsystem(command.c_str());
    }
    std::string text;

private:
    std::wstring root_;
    std::wstring old_;
};

// One key and its outcome: `continues` tells whether the kept shapes must be in the view
// afterwards.
struct Answer {
    const char* name;
    WORD key;
    bool continues;
};

void PrintTo(const Answer& answer, std::ostream* out) { *out << answer.name; }

class KeptDrawingQuestion : public testing::TestWithParam<Answer> {};

TEST_P(KeptDrawingQuestion, AnswersByKeyOverTheMainDialog)
{
    // Declared ahead of the dialog so that the copy is in place when the dialog starts, and so
    // that the folder is removed only after the dialog is destroyed.
    KeptCopyFolder kept;
    CScrivelDlg dialog;
    HWND box = nullptr;
    // 99 is a count the test cannot produce. If the last step never ran, starting from 0 would let
    // the Escape case pass unnoticed.
    std::size_t lines = 99, circles = 99;
    const PaletteColour* lineColour = nullptr;
    RunMainDialog(dialog, {
        {"the question shown", [&] {
             box = windows_test::ShownWindowCaptioned(L"Scrivel");
             // The main dialog has the same caption and may be the window found, so it is ruled
             // out. The box must also be in the foreground, because real key presses go to the
             // foreground window.
             if (box == dialog.m_hWnd) box = nullptr;
             return box != nullptr && GetForegroundWindow() == box;
         },
         [&] {
             EXPECT_EQ(GetWindow(box, GW_OWNER), dialog.m_hWnd);
             windows_test::PressKeys({GetParam().key});
         }},
        {"the question answered", [&] { return !IsWindow(box); }, nullptr},
        WaitUntilShown(dialog),
        {"", nullptr, [&] {
             // The store is read while the dialog still runs, and checked once it has ended.
             lines = dialog.view.store().lines.size();
             circles = dialog.view.store().circles.size();
             if (lines > 0) lineColour = dialog.view.store().lines[0].colour;
             // With the question gone, this Escape reaches the main dialog and closes it, which
             // lets RunMainDialog return.
             windows_test::PressKeys({VK_ESCAPE});
         }},
    });
    EXPECT_EQ(lines, GetParam().continues ? 1u : 0u);
    EXPECT_EQ(circles, GetParam().continues ? 1u : 0u);
    if (GetParam().continues) {
        EXPECT_EQ(lineColour, &Red);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeptDrawingQuestion,
                         testing::Values(Answer{"ReturnIsYes", VK_RETURN, true}, Answer{"EscapeIsNo", VK_ESCAPE, false}),
                         [](const testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

}  // namespace
