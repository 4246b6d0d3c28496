/*
 * Builds a fixed drawing of five shapes and checks a screenshot for them by sampling one point on
 * each outline. Coordinates are fractions of the view with y pointing up, so the lookup flips y to
 * reach screen rows. The sample points repeat by hand the geometry given to the store, so a shape
 * that moves needs its sample point moved too.
 */
#include "tests/e2e/kept_drawing.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "export/dxf_writer.h"

namespace e2e {
namespace {

Point At(float x, float y) { return Point{x, y, 1.0f, 0.0f}; }

// A point on a shape, and the colour it shows in there.
struct Shown {
    const char* what;
    float x, y;
    const PaletteColour* colour;
};

// Each point lies on an outline, since the interiors are not filled: the circle centred at (0.5,
// 0.5) with radius 0.3 is lowest at y = 0.5 - 0.3 = 0.2.
const Shown kShown[] = {
    {"the red line", 0.5f, 0.9f, &Red},
    {"the orange rectangle's lower edge", 0.1f, 0.05f, &Orange},
    {"the yellow strip", 0.85f, 0.2f, &Yellow},
    {"the blue loop's lower edge", 0.65f, 0.05f, &Blue},
    {"the green circle's lowest point", 0.5f, 0.2f, &Green},
};

Rgb RgbOf(const PaletteColour& colour) {
    // The cast truncates, so adding 0.5 rounds to nearest: 0.5 gives 127.5, then 128.
    auto channel = [](float value) { return static_cast<std::uint8_t>(value * 255.0f + 0.5f); };
    return Rgb{channel(colour.red), channel(colour.green), channel(colour.blue)};
}

bool Near(Rgb a, Rgb b) {
    return std::abs(a.red - b.red) <= 2 && std::abs(a.green - b.green) <= 2 && std::abs(a.blue - b.blue) <= 2;
}

// Whether `shot` shows `colour` within two pixels of drawing point (x, y).
bool ShowsNear(const Screenshot& shot, float x, float y, const PaletteColour& colour) {
    // In a view 200 pixels high, y = 0.9 lands on row 20.
    const int px = static_cast<int>(x * static_cast<float>(shot.width));
    const int py = static_cast<int>((1.0f - y) * static_cast<float>(shot.height));
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            // Near an edge the search square can reach outside the picture, so bounds are checked
            // before a pixel is read.
            if (shot.Contains(px + dx, py + dy) && Near(shot.At(px + dx, py + dy), RgbOf(colour))) return true;
        }
    }
    return false;
}

void AddPolyline(DrawingStore& store, const PaletteColour& colour, bool closed, const std::vector<Point>& vertices) {
    PolylineShape shape;
    shape.vertices = std::make_unique<Point[]>(vertices.size());
    std::copy(vertices.begin(), vertices.end(), shape.vertices.get());
    shape.vertexCount = static_cast<std::int32_t>(vertices.size());
    shape.colour = &colour;
    shape.closed = closed;
    // The shape owns its vertex array through a unique_ptr, so it can only be moved into the
    // store.
    store.polylines.push_back(std::move(shape));
}

}  // namespace

DrawingStore KeptDrawing() {
    DrawingStore store;
    store.lines.push_back(LineShape{At(0.1f, 0.9f), At(0.9f, 0.9f), &Red});
    store.rects.push_back(RectShape{At(0.05f, 0.05f), At(0.15f, 0.15f), &Orange});
    AddPolyline(store, Yellow, false, {At(0.85f, 0.05f), At(0.85f, 0.3f)});
    AddPolyline(store, Blue, true, {At(0.6f, 0.05f), At(0.7f, 0.05f), At(0.65f, 0.15f)});
    store.circles.push_back(CircleShape{At(0.5f, 0.5f), &Green, 0.3f});
    return store;
}

std::string KeptDrawingText() { return DxfTextOf(KeptDrawing()); }

std::string KeptShapesMissingFrom(const Screenshot& shot) {
    std::string missing;
    for (const Shown& shape : kShown) {
        if (!ShowsNear(shot, shape.x, shape.y, *shape.colour)) missing += std::string(shape.what) + "; ";
    }
    return missing;
}

bool AllBlack(const Screenshot& shot) {
    // A picture without pixels also counts as black.
    return std::all_of(shot.pixels.begin(), shot.pixels.end(), [](Rgb pixel) { return pixel == Rgb{}; });
}

}  // namespace e2e
