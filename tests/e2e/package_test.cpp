// The program the Debian package installed, run as a person runs it: a line
// drawn with the pointer and saved through the file chooser must give, byte
// for byte, the file that the clicked pixels make. scripts/package-test.sh
// installs the package, names its program (SCRIVEL_INSTALLED_PROGRAM) and
// runs these tests; the normal suite does not, as it installs nothing.

#include <gtest/gtest.h>

#include <filesystem>

#include "res/resource_ids.h"
#include "tests/e2e/expected_dxf.h"
#include "tests/e2e/scrivel_session.h"

namespace e2e {
namespace {

class InstalledProgramTest : public ScrivelTestWithParam<FileChooser> {
protected:
    void SetUp() override { Start(GetParam(), {}, SCRIVEL_INSTALLED_PROGRAM); }
    TempFolder folder;
};

TEST_P(InstalledProgramTest, SavesALineDrawnWithThePointerThroughTheChooser) {
    const ScreenRect view = scrivel->viewRect();
    const int x0 = view.width / 5, y0 = view.height * 2 / 3, x1 = view.width * 4 / 5, y1 = view.height / 4;
    scrivel->ClickButton(kLineButton);
    scrivel->ClickInView(x0, y0, 1);
    scrivel->ClickInView(x1, y1, 3);

    const std::string path = folder / "installed.dxf";
    scrivel->EnterPath(scrivel->PressSave(), path);
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(path); }, kWindowTimeout)) << path << " was not written";
    // White, the colour at the start: layer 2, DXF colour 7.
    EXPECT_EQ(ReadFile(path), ExpectedDxf({{DrawingPointOfPixel(x0, y0, view.width, view.height),
                                            DrawingPointOfPixel(x1, y1, view.width, view.height), 2, 7}}));
}

INSTANTIATE_TEST_SUITE_P(Choosers, InstalledProgramTest,
                         testing::Values(FileChooser::Desktop, FileChooser::Toolkit),
                         [](const testing::TestParamInfo<FileChooser>& info) { return NameOf(info.param); });

}  // namespace
}  // namespace e2e
