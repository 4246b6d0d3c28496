#include "model/circle_radius.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Point At(float x, float y) { return Point{x, y, 1.0f, 0.0f}; }

TEST(CircleRadius, IsTheDistanceBetweenCentreAndRim) {
    EXPECT_EQ(CircleRadius(At(0.5f, 0.5f), At(0.5f, 0.5f)), 0.0f);
    EXPECT_EQ(CircleRadius(At(0.0f, 0.0f), At(0.75f, 1.0f)), 1.25f);
    EXPECT_EQ(CircleRadius(At(0.75f, 1.0f), At(0.0f, 0.0f)), 1.25f);
}

// Pixel (351, 255) and pixel (358, 269) of a 400 x 300 view: rounding the
// squared distance to single precision before the square root gives a
// different float than taking the root of the double sum.
TEST(CircleRadius, RoundsTheSquaredDistanceToSinglePrecisionFirst) {
    const Point centre = At(351.0f / 400.0f, 45.0f / 300.0f);
    const Point rim = At(358.0f / 400.0f, 31.0f / 300.0f);
    const double dx = static_cast<double>(centre.x) - rim.x;
    const double dy = static_cast<double>(centre.y) - rim.y;
    const float naive = static_cast<float>(std::sqrt(dy * dy + dx * dx));
    ASSERT_EQ(naive, 0x1.984a1ap-5f);
    EXPECT_EQ(CircleRadius(centre, rim), 0x1.984a1cp-5f);
}

}  // namespace
