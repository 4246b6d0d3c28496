// The editing keys in the real program on Linux: shapes drawn with real
// clicks, Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z, BackSpace and Ctrl+S pressed with the
// keyboard focus on a button or in the drawing area, the drawing saved
// through the real chooser. The file must hold exactly what the same drawing
// without the shapes taken back saves.

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "res/resource_ids.h"
#include "tests/e2e/editing_keys.h"
#include "tests/e2e/scrivel_session.h"

namespace e2e {
namespace {

bool WaitForFile(const std::string& path) {
    return WaitUntil([&] { return std::filesystem::exists(path); }, kWindowTimeout);
}

class EditingKeysTest : public ScrivelTest, public testing::WithParamInterface<std::tuple<EditingKeyCase, KeyFocus>> {
protected:
    TempFolder folder;
};

TEST_P(EditingKeysTest, SaveWritesTheDrawingWithoutTheShapesTakenBack) {
    const auto& [keyCase, focus] = GetParam();
    ScrivelSession& session = Start();
    auto keyIn = [&](const std::string& keysym, const std::vector<std::string>& modifiers, int colourButton) {
        // The drawing area takes no keyboard focus of its own (a click in it
        // leaves the focus where it was): with the view case the keys follow
        // clicks in it, with the pointer over it.
        if (focus == KeyFocus::Button) session.ClickButton(colourButton);  // the current colour: only the focus moves
        session.KeyIn(session.mainWindow(), keysym, modifiers);
    };
    RunActions(session, keyCase, keyIn);

    XWindow chooser = 0;
    if (keyCase.saveWithKey) {
        keyIn("s", {"Control_L"}, kKeyShapes[keyCase.kept.back().shape].colourButton);
        chooser = session.WaitForDialog("Save As");
    } else {
        chooser = session.PressSave();
    }
    const std::string path = folder / "drawing.dxf";
    session.EnterPath(chooser, path);
    ASSERT_TRUE(WaitForFile(path)) << path << " was not written";
    const std::string expected = ExpectedFileOf(keyCase, session.viewRect());
    EXPECT_EQ(ReadFile(path), expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditingKeysTest,
                         testing::Combine(testing::ValuesIn(kEditingKeyCases),
                                          testing::Values(KeyFocus::Button, KeyFocus::View)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    NameOf(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace e2e
