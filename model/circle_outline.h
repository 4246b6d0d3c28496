#pragma once

#include <array>
#include <bit>
#include <cstdint>

// Every circle, committed or previewed, is drawn as a closed loop of this many
// vertices.
inline constexpr int kCircleVertexCount = 360;

// The angle in radians between successive vertices: the single-precision
// number nearest 0.017453277 (bit pattern 0x3C8EFA2D), held exactly in double
// precision. It is a little less than pi/180, so the loop closes about 5.4e-6
// radians short of a full turn.
inline constexpr double kAngleStep = std::bit_cast<float>(std::uint32_t{0x3C8EFA2D});

struct OutlineVertex {
    float x = 0.0f;
    float y = 0.0f;
};

using CircleOutline = std::array<OutlineVertex, kCircleVertexCount>;

// The vertices of the circle around (centreX, centreY) with `radius`, in
// drawing order: vertex 0 at (centreX + radius, centreY), then counter-clockwise
// (y points up), vertex i at angle i * kAngleStep. Each angle is rounded to
// single precision, its cosine (x) and sine (y) are taken in double precision
// and rounded to single precision, and each coordinate, unit value times radius
// plus centre, is formed in double precision and rounded once to single.
CircleOutline ComputeCircleOutline(float centreX, float centreY, float radius);
