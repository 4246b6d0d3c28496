// The editing keys in scrivel.exe under Wine: the same table of cases as on
// Linux, with real clicks and keys, saved through the system's save dialog
// with a full Windows path typed in.

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "tests/e2e/editing_keys.h"
#include "tests/e2e/scrivel_session.h"
#include "tests/e2e/wine_session.h"

namespace e2e {
namespace {

class WineEditingKeysTest : public WineScrivelTest,
                            public testing::WithParamInterface<std::tuple<EditingKeyCase, KeyFocus>> {
protected:
    TempFolder folder;
};

TEST_P(WineEditingKeysTest, SaveWritesTheDrawingWithoutTheShapesTakenBack) {
    const auto& [keyCase, focus] = GetParam();
    WineScrivelSession& session = Start();
    const std::string path = folder / "drawing.dxf";
    DrawWithKeysAndSave(session, keyCase, focus, WindowsPathOf(path));
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(path); }, kWindowTimeout))
        << "nothing was saved at " << WindowsPathOf(path);
    EXPECT_EQ(ReadFile(path), ExpectedFileOf(keyCase, session.viewRect()));
}

INSTANTIATE_TEST_SUITE_P(Keys, WineEditingKeysTest,
                         testing::Combine(testing::ValuesIn(kEditingKeyCases),
                                          testing::Values(KeyFocus::Button, KeyFocus::View)),
                         [](const auto& info) { return NameOf(std::get<0>(info.param), std::get<1>(info.param)); });

}  // namespace
}  // namespace e2e
