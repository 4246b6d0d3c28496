#include "model/circle_outline.h"

#include <cmath>

namespace {

struct UnitVertex {
    float cosine = 0.0f;
    float sine = 0.0f;
};

using UnitCircle = std::array<UnitVertex, kCircleVertexCount>;

// The cosines and sines depend only on the vertex index, so they are computed
// once for the whole run; every outline built from them is the same, bit for
// bit, as one that recomputes them.
UnitCircle ComputeUnitCircle() {
    UnitCircle unit;
    for (int i = 0; i < kCircleVertexCount; ++i) {
        // i * kAngleStep is exact in double precision (a 9-bit integer times a
        // 24-bit significand); rounding it to single is the one rounding asked.
        const float angle = static_cast<float>(i * kAngleStep);
        unit[i].cosine = static_cast<float>(std::cos(static_cast<double>(angle)));
        unit[i].sine = static_cast<float>(std::sin(static_cast<double>(angle)));
    }
    return unit;
}

const UnitCircle& Unit() {
    static const UnitCircle unit = ComputeUnitCircle();
    return unit;
}

float Place(float unitValue, float radius, float centre) {
    return static_cast<float>(static_cast<double>(unitValue) * static_cast<double>(radius) +
                              static_cast<double>(centre));
}

}  // namespace

CircleOutline ComputeCircleOutline(float centreX, float centreY, float radius) {
    const UnitCircle& unit = Unit();
    CircleOutline outline;
    for (int i = 0; i < kCircleVertexCount; ++i) {
        outline[i].x = Place(unit[i].cosine, radius, centreX);
        outline[i].y = Place(unit[i].sine, radius, centreY);
    }
    return outline;
}
