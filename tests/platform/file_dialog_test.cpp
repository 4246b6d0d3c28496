// The save-file dialog with FLTK's own chooser, the one that stands in where
// GTK cannot start (here because GDK_BACKEND names no backend there is): the
// path comes back exactly as typed over the name field's text, whether a full
// path or a bare name; Cancel chooses nothing; an existing file is confirmed
// first and declining goes back to the chooser; the owner's ticks go on
// meanwhile; and no name, however long, can end the program.

// gtest first: X11's macros (None, Bool) clash with names in its headers.
#include "tests/platform/display_test.h"

#include <filesystem>
#include <fstream>

#include <stdlib.h>

namespace {

const char* const kSaveTitle = "Save As";
const char* const kConfirmTitle = "Confirm Save As";

class FileDialogTest : public WorkingFolderTest {
protected:
    void SetUp() override
    {
        WorkingFolderTest::SetUp();
        // GTK cannot start with a backend that does not exist.
        setenv("GDK_BACKEND", "none", 1);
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
            path = dialog.GetPathName().GetString();
            owner.EndDialog(IDOK);
        });
        owner.DoModal();
        app.m_pMainWnd = nullptr;
        return result;
    }

    // What a person does: selects the name field's whole text (it shows the
    // folder) and types the name over it, then Enter.
    static void TypeOverName(const std::string& name)
    {
        x_input::Tap("a", "Control_L");
        TypeText(name);
        x_input::Tap("Return");
    }

    CWinApp app;
    RecordingDialog owner;
    std::string path;
};

TEST_F(FileDialogTest, ABareNameTypedOverTheFieldIsSavedInTheWorkingFolderAsTyped)
{
    EXPECT_EQ(RunSave([&] { TypeOverName("drawing"); }), IDOK);
    EXPECT_EQ(path, folder + "/drawing");  // no extension is added
    EXPECT_TRUE(owner.commands.empty());
}

TEST_F(FileDialogTest, AFullPathTypedOverTheFieldIsTakenAsTyped)
{
    std::filesystem::create_directory(folder + "/out");
    const std::string typed = folder + "/out/a.dxf";
    EXPECT_EQ(RunSave([&] { TypeOverName(typed); }), IDOK);
    EXPECT_EQ(path, typed);
}

TEST_F(FileDialogTest, TheNextChooserOpensInTheFolderOfTheLastFileChosen)
{
    std::filesystem::create_directory(folder + "/out");
    ASSERT_EQ(RunSave([&] { TypeOverName(folder + "/out/first.dxf"); }), IDOK);
    EXPECT_EQ(RunSave([&] { TypeOverName("second.dxf"); }), IDOK);
    EXPECT_EQ(path, folder + "/out/second.dxf");
}

TEST_F(FileDialogTest, AFolderNameOpensTheFolderAndTheNameTypedNextIsInIt)
{
    std::filesystem::create_directory(folder + "/sub");
    EXPECT_EQ(RunSave([&] {
                  TypeOverName(folder + "/sub");
                  // The chooser stays open, showing the folder.
                  platform_test::RunWhenIdle([] { TypeOverName("inside.dxf"); });
              }),
              IDOK);
    EXPECT_EQ(path, folder + "/sub/inside.dxf");
}

TEST_F(FileDialogTest, TheFilterIsShownAsItsLabelSays)
{
    std::vector<std::string> shown;
    RunSave([&] {
        shown = platform_test::ShownChoices();
        x_input::Tap("Escape");
    });
    EXPECT_EQ(shown, std::vector<std::string>{"DXF Files (*.dxf)"});  // not "(*.dxf)(*.dxf)"
}

// Only saving is offered: an open dialog shows nothing and says why.
TEST_F(FileDialogTest, AnOpenDialogIsRefusedAndSaidSo)
{
    CFileDialog dialog(TRUE, nullptr, nullptr, 0, "DXF Files (*.dxf)|*.dxf||");
    testing::internal::CaptureStderr();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("File dialog: DoModal: only the save dialog is offered"), std::string::npos) << errors;
    EXPECT_STREQ(dialog.GetPathName(), "");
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
                  TypeOverName("old.dxf");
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
                  TypeOverName("old.dxf");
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

// FLTK's chooser copies the name field into fixed buffers: a name of a few
// thousand characters ending in '/' once aborted the program. The field now
// takes no more than a path can hold and says so.
TEST_F(FileDialogTest, ANameLongerThanAPathCanBeIsCutAndSaidSo)
{
    auto messageBoxShown = [] {
        const auto titles = platform_test::ShownWindowTitles();
        return std::count(titles.begin(), titles.end(), kButtonsDialogCaption) == 2;  // the owner and the box
    };
    bool said = false;
    EXPECT_EQ(RunSave([&] {
                  x_input::Tap("a", "Control_L");
                  TypeText("/" + std::string(2300, 'a') + "/");
                  WhenTrue(messageBoxShown, [&] {
                      said = true;
                      x_input::Tap("Return");  // closes the message
                      WhenTrue([&] { return !messageBoxShown(); }, [] { x_input::Tap("Escape"); });
                  });
              }),
              IDCANCEL);
    EXPECT_TRUE(said);
}

}  // namespace
