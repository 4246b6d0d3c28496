#include "model/circle_outline.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

TEST(AngleStep, IsTheSinglePrecisionValueWidenedExactly) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(kAngleStep)), 0x3C8EFA2Du);
    EXPECT_EQ(kAngleStep, 0.017453277483582497);
    EXPECT_LT(kAngleStep * kCircleVertexCount, 2.0 * std::acos(-1.0));
}

struct OutlineCase {
    float centreX;
    float centreY;
    float radius;
};

class CircleOutlineTest : public testing::TestWithParam<OutlineCase> {};

// Vertex i computed on its own, step by step, in single-precision arithmetic
// where that gives the same correctly rounded value, in double elsewhere.
OutlineVertex ExpectedVertex(int i, const OutlineCase& c) {
    const float step = std::bit_cast<float>(std::uint32_t{0x3C8EFA2D});
    // A float product is the exact product rounded once, as the double
    // product (exact for these operands) rounded to float is.
    const float angle = static_cast<float>(i) * step;
    const double cosine = static_cast<float>(std::cos(static_cast<double>(angle)));
    const double sine = static_cast<float>(std::sin(static_cast<double>(angle)));
    const double x = cosine * static_cast<double>(c.radius) + static_cast<double>(c.centreX);
    const double y = sine * static_cast<double>(c.radius) + static_cast<double>(c.centreY);
    return {static_cast<float>(x), static_cast<float>(y)};
}

TEST_P(CircleOutlineTest, EveryVertexMatchesBitForBit) {
    const OutlineCase c = GetParam();
    const CircleOutline outline = ComputeCircleOutline(c.centreX, c.centreY, c.radius);
    for (int i = 0; i < kCircleVertexCount; ++i) {
        const OutlineVertex expected = ExpectedVertex(i, c);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(outline[i].x), std::bit_cast<std::uint32_t>(expected.x))
            << "x of vertex " << i;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(outline[i].y), std::bit_cast<std::uint32_t>(expected.y))
            << "y of vertex " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(CentresAndRadii, CircleOutlineTest,
                         testing::Values(OutlineCase{0.5f, 0.5f, 0.25f},
                                         OutlineCase{0.123f, 0.877f, 0.0371f},
                                         OutlineCase{0.9f, 0.1f, 1.3f},
                                         OutlineCase{0.3f, 0.6f, 0.0f},
                                         OutlineCase{-0.2f, 1.7f, 3e-6f}));

TEST(CircleOutline, StartsAtAngleZeroAndRunsCounterClockwiseShortOfAFullTurn) {
    const float cx = 0.4f, cy = 0.55f, r = 0.3f;
    const CircleOutline outline = ComputeCircleOutline(cx, cy, r);
    EXPECT_EQ(outline[0].x, static_cast<float>(static_cast<double>(cx) + r));
    EXPECT_EQ(outline[0].y, cy);
    // A quarter of the way round is the top, half way the left, three
    // quarters the bottom (y points up).
    EXPECT_NEAR(outline[90].y, cy + r, 1e-3);
    EXPECT_NEAR(outline[180].x, cx - r, 1e-3);
    EXPECT_NEAR(outline[270].y, cy - r, 1e-3);
    // The last vertex lies just below the start; the loop closes from there.
    EXPECT_LT(outline[359].y, cy);
    EXPECT_GT(outline[359].y, cy - r * 0.02f);
}

TEST(CircleOutline, ZeroRadiusPutsEveryVertexOnTheCentre) {
    for (const OutlineVertex& vertex : ComputeCircleOutline(0.3f, 0.6f, 0.0f)) {
        EXPECT_EQ(vertex.x, 0.3f);
        EXPECT_EQ(vertex.y, 0.6f);
    }
}

}  // namespace
