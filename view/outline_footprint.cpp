#include "view/outline_footprint.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// A line lights pixels at most about one pixel beyond its segment.
constexpr double kMarginPixels = 2.0;
// Segments are covered piece by piece, so a long diagonal costs a band along
// it, not its whole bounding box.
constexpr double kPiecePixels = 16.0;

struct WindowPoint {
    double x;
    double y;
};

class Footprint {
public:
    explicit Footprint(const KeptPicture::Area& viewport) : viewport_(viewport) {}

    // The unit square spans the viewport.
    WindowPoint ToWindow(const OutlineVertex& vertex) const {
        return {viewport_.x + static_cast<double>(vertex.x) * viewport_.width,
                viewport_.y + static_cast<double>(vertex.y) * viewport_.height};
    }

    // False when the segment is too long or not finite to be covered piece by
    // piece; the caller then takes the whole viewport.
    bool AddSegment(const WindowPoint& a, const WindowPoint& b) {
        const double length = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        const double longest = 4.0 * (viewport_.width + viewport_.height);
        if (!(length <= longest) || !std::isfinite(a.x + a.y + b.x + b.y)) return false;
        const int pieces = std::max(1, static_cast<int>(std::ceil(length / kPiecePixels)));
        for (int i = 0; i < pieces; ++i) {
            const double t0 = static_cast<double>(i) / pieces;
            const double t1 = static_cast<double>(i + 1) / pieces;
            AddBox(a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0, a.x + (b.x - a.x) * t1,
                   a.y + (b.y - a.y) * t1);
        }
        return true;
    }

    std::vector<KeptPicture::Area> Take() { return std::move(areas_); }

private:
    void AddBox(double xa, double ya, double xb, double yb) {
        const GLint left = Clamp(std::floor(std::min(xa, xb) - kMarginPixels), viewport_.x, viewport_.width);
        const GLint right = Clamp(std::ceil(std::max(xa, xb) + kMarginPixels), viewport_.x, viewport_.width);
        const GLint bottom = Clamp(std::floor(std::min(ya, yb) - kMarginPixels), viewport_.y, viewport_.height);
        const GLint top = Clamp(std::ceil(std::max(ya, yb) + kMarginPixels), viewport_.y, viewport_.height);
        if (right > left && top > bottom) areas_.push_back({left, bottom, right - left, top - bottom});
    }

    static GLint Clamp(double value, GLint start, GLsizei size) {
        return static_cast<GLint>(std::clamp(value, static_cast<double>(start), static_cast<double>(start + size)));
    }

    KeptPicture::Area viewport_;
    std::vector<KeptPicture::Area> areas_;
};

}  // namespace

std::vector<KeptPicture::Area> OutlineFootprint(const OutlineShape& shape, const KeptPicture::Area& viewport) {
    Footprint footprint(viewport);
    std::vector<WindowPoint> points;
    points.reserve(shape.vertices.size());
    for (const OutlineVertex& vertex : shape.vertices) points.push_back(footprint.ToWindow(vertex));

    // The segments the primitive draws: pairs for lines, the edges of each
    // quad, consecutive vertices for strips, closed for loops.
    bool covered = true;
    auto segment = [&](std::size_t a, std::size_t b) { covered = covered && footprint.AddSegment(points[a], points[b]); };
    const std::size_t n = points.size();
    switch (shape.primitive) {
        case GL_LINES:
            for (std::size_t i = 0; i + 1 < n; i += 2) segment(i, i + 1);
            break;
        case GL_QUADS:
            for (std::size_t i = 0; i + 3 < n; i += 4) {
                for (std::size_t edge = 0; edge < 4; ++edge) segment(i + edge, i + (edge + 1) % 4);
            }
            break;
        case GL_LINE_LOOP:
            if (n >= 2) segment(n - 1, 0);
            [[fallthrough]];
        default:  // GL_LINE_STRIP
            for (std::size_t i = 0; i + 1 < n; ++i) segment(i, i + 1);
            break;
    }
    if (!covered) return {viewport};
    return footprint.Take();
}
