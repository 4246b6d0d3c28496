#include "view/scene_refresh.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "view/scene_drawing.h"

namespace {

// Lines reach at most a pixel beyond their vertices; two keep clear of that.
constexpr double kPreviewMarginPixels = 2.0;

// The window pixels the preview may touch, within the viewport, as a region
// for KeptPicture::PutBackWithin; the whole viewport when the vertices say
// nothing useful (not finite).
KeptPicture::Area PixelsTouchedBy(const PreviewShape& preview, const KeptPicture::Area& viewport) {
    double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    for (const OutlineVertex& vertex : preview.vertices) {
        left = std::min(left, static_cast<double>(vertex.x));
        right = std::max(right, static_cast<double>(vertex.x));
        bottom = std::min(bottom, static_cast<double>(vertex.y));
        top = std::max(top, static_cast<double>(vertex.y));
    }
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(bottom) || !std::isfinite(top)) {
        return viewport;
    }
    // The unit square spans the viewport: drawing x maps to viewport.x + x * width.
    auto clamp = [](double value, GLint low, GLint high) {
        return static_cast<GLint>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
    };
    const GLint x0 = clamp(std::floor(viewport.x + left * viewport.width - kPreviewMarginPixels), viewport.x,
                           viewport.x + viewport.width);
    const GLint x1 = clamp(std::ceil(viewport.x + right * viewport.width + kPreviewMarginPixels), viewport.x,
                           viewport.x + viewport.width);
    const GLint y0 = clamp(std::floor(viewport.y + bottom * viewport.height - kPreviewMarginPixels), viewport.y,
                           viewport.y + viewport.height);
    const GLint y1 = clamp(std::ceil(viewport.y + top * viewport.height + kPreviewMarginPixels), viewport.y,
                           viewport.y + viewport.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

SceneRefresh::SceneRefresh(BackBufferAfterSwap afterSwap) : afterSwap_(afterSwap) {}

SceneRefresh::CommittedCounts SceneRefresh::CountsOf(const DrawingStore& store) {
    return {store.lineCount(), store.rectCount(), store.polylineCount(), store.circleCount()};
}

KeptPicture::Area SceneRefresh::CurrentViewport() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return {viewport[0], viewport[1], viewport[2], viewport[3]};
}

bool SceneRefresh::DrawFrame(const DrawingTools& tools) {
    const KeptPicture::Area viewport = CurrentViewport();
    // After a size change the back buffer may keep its old size until the
    // next swap (Mesa's software renderer learns the new size there), so the
    // first frame in a new viewport is neither kept nor taken as shown: the
    // next tick draws again, at the size the buffer then really has.
    const bool sizeSettled = viewport == previousViewport_;
    previousViewport_ = viewport;
    if (sizeSettled && shownValid_ && shownTools_ == &tools && shownRevision_ == tools.revision() &&
        shownViewport_ == viewport) {
        return false;
    }

    const DrawingStore& store = tools.store();
    const CommittedCounts counts = CountsOf(store);
    const bool keptIsCurrent = keptValid_ && keptTools_ == &tools && keptCounts_ == counts &&
                               keptViewport_ == viewport;

    if (keptIsCurrent && backBufferHoldsShown_) {
        // Only the previous preview differs from the kept picture.
        if (shownPreviewArea_) kept_.PutBackWithin(*shownPreviewArea_);
    } else if (keptIsCurrent) {
        // The whole buffer is cleared, not only the viewport the kept picture covers.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        kept_.PutBack();
    } else {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        UseOutlinePolygons();
        DrawCommittedShapes(store);
        keptValid_ = sizeSettled && kept_.Capture(viewport);
        keptTools_ = &tools;
        keptCounts_ = counts;
        keptViewport_ = viewport;
    }
    UseOutlinePolygons();
    const std::optional<PreviewShape> preview = PreviewOf(store, tools.state());
    if (preview) DrawPreviewShape(*preview);

    shownValid_ = sizeSettled;
    shownTools_ = &tools;
    shownRevision_ = tools.revision();
    shownViewport_ = viewport;
    backBufferHoldsShown_ = sizeSettled && afterSwap_ == BackBufferAfterSwap::Kept;
    shownPreviewArea_.reset();
    if (preview) shownPreviewArea_ = PixelsTouchedBy(*preview, viewport);
    return true;
}

void SceneRefresh::Invalidate() {
    shownValid_ = false;
    keptValid_ = false;
    backBufferHoldsShown_ = false;
}
