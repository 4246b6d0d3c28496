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
    const std::string path = folder / "drawing.dxf";
    DrawWithKeysAndSave(session, keyCase, focus, path);
    ASSERT_TRUE(WaitForFile(path)) << path << " was not written";
    EXPECT_EQ(ReadFile(path), ExpectedFileOf(keyCase, session.viewRect()));
}

INSTANTIATE_TEST_SUITE_P(Keys, EditingKeysTest,
                         testing::Combine(testing::ValuesIn(kEditingKeyCases),
                                          testing::Values(KeyFocus::Button, KeyFocus::View)),
                         [](const auto& info) { return NameOf(std::get<0>(info.param), std::get<1>(info.param)); });

}  // namespace
}  // namespace e2e
