// The save-file dialog: the chosen path comes back exactly as typed, Cancel
// chooses nothing, an existing file is confirmed first and declining goes
// back to the chooser, and the owner's ticks go on meanwhile. The tests use
// the toolkit's own chooser, which is there on every machine.

// gtest first: X11's macros (None, Bool) clash with names in its headers.
#include "tests/platform/display_test.h"

#include <filesystem>
#include <fstream>

#include <stdlib.h>

namespace {

const char* const kSaveTitle = "Save As";
const char* const kConfirmTitle = "Confirm Save As";

class FileDialogTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        platform_test::UseToolkitFileChooser();
        std::string pattern = (std::filesystem::temp_directory_path() / "scrivel-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The chooser opens in the working folder.
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }
    void TearDown() override
    {
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
    }

    // Runs the program's save dialog from inside the owner's modal loop;
    // `user` runs once the chooser shows.
    INT_PTR RunSave(const std::function<void()>& user)
    {
        app.m_pMainWnd = &owner;
        INT_PTR result = 0;
        platform_test::RunWhenIdle([&] {
            owner.SetTimer(3, 10, nullptr);
            CFileDialog dialog(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT, "DXF Files (*.dxf)|*.dxf||");
            WhenWindowShows(kSaveTitle, user);
            result = dialog.DoModal();
            path = dialog.GetPathName().str();
            owner.EndDialog(IDOK);
        });
        owner.DoModal();
        app.m_pMainWnd = nullptr;
        return result;
    }

    // Types a name after the folder the chooser's name field shows, and
    // confirms it. (The field turns a relative name into a full path at
    // each key, so replacing its whole text does not work.)
    static void EnterName(const std::string& name)
    {
        x_input::Tap("End");
        TypeText(name);
        x_input::Tap("Return");
    }

    CWinApp app;
    RecordingDialog owner;
    std::string folder;
    std::filesystem::path previousFolder;
    std::string path;
};

TEST_F(FileDialogTest, ReturnsThePathExactlyAsTyped)
{
    EXPECT_EQ(RunSave([&] { EnterName("drawing"); }), IDOK);
    EXPECT_EQ(path, folder + "/drawing");  // no extension is added
    EXPECT_TRUE(owner.commands.empty());
}

TEST_F(FileDialogTest, CancelChoosesNothing)
{
    EXPECT_EQ(RunSave([] { x_input::Tap("Escape"); }), IDCANCEL);
    EXPECT_EQ(path, "");
    EXPECT_TRUE(owner.commands.empty());  // the Escape was the chooser's alone
}

TEST_F(FileDialogTest, OwnersTicksGoOnWhileTheChooserRuns)
{
    int ticksWhileOpen = 0;
    RunSave([&] {
        const int before = owner.ticks;
        platform_test::Pump(0.3);
        ticksWhileOpen = owner.ticks - before;
        x_input::Tap("Escape");
    });
    EXPECT_GT(ticksWhileOpen, 5);
}

TEST_F(FileDialogTest, ReplacingAnExistingFileIsConfirmedFirst)
{
    const std::string existing = folder + "/old.dxf";
    std::ofstream(existing) << "old";
    bool asked = false;
    EXPECT_EQ(RunSave([&] {
                  EnterName("old.dxf");
                  WhenWindowShows(kConfirmTitle, [&] {
                      asked = true;
                      x_input::Tap("Return");  // Yes
                  });
              }),
              IDOK);
    EXPECT_TRUE(asked);
    EXPECT_EQ(path, existing);
}

TEST_F(FileDialogTest, DecliningToReplaceGoesBackToTheChooser)
{
    const std::string existing = folder + "/old.dxf";
    std::ofstream(existing) << "old";
    bool asked = false, backInChooser = false;
    EXPECT_EQ(RunSave([&] {
                  EnterName("old.dxf");
                  WhenWindowShows(kConfirmTitle, [&] {
                      asked = true;
                      x_input::Tap("Escape");  // No
                      WhenWindowShows(kSaveTitle, [&] {
                          backInChooser = true;
                          x_input::Tap("Escape");  // and then Cancel in the chooser
                      });
                  });
              }),
              IDCANCEL);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(backInChooser);
    EXPECT_TRUE(owner.commands.empty());
    std::ifstream file(existing);
    std::string content;
    file >> content;
    EXPECT_EQ(content, "old");
}

}  // namespace
