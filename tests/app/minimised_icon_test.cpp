#include "app/minimised_icon.h"

#include <gtest/gtest.h>

namespace {

struct IconCase {
    int client;
    int expected;
};

std::ostream& operator<<(std::ostream& out, const IconCase& c) {
    return out << "client " << c.client;
}

class MinimisedIconOffset : public testing::TestWithParam<IconCase> {};

// With a 32-pixel icon: a client one pixel narrower than the icon still puts
// it at 0 (the division truncates toward zero); two pixels narrower gives -1.
TEST_P(MinimisedIconOffset, CentresA32PixelIcon) {
    EXPECT_EQ(CentredIconOffset(GetParam().client, 32), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(ClientExtents, MinimisedIconOffset,
                         testing::Values(IconCase{36, 2}, IconCase{32, 0}, IconCase{31, 0},
                                         IconCase{30, 0}, IconCase{29, -1}));

}  // namespace
