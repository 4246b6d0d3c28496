#include "view/scene_refresh.h"

#include <GL/gl.h>

#include "view/preview_footprint.h"
#include "view/scene_drawing.h"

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
        kept_.PutBackWithin(shownPreviewFootprint_);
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
    shownPreviewFootprint_.clear();
    if (preview && backBufferHoldsShown_) shownPreviewFootprint_ = PreviewFootprint(*preview, viewport);
    return true;
}

void SceneRefresh::Invalidate() {
    shownValid_ = false;
    keptValid_ = false;
    backBufferHoldsShown_ = false;
}

void SceneRefresh::SetBackBufferAfterSwap(BackBufferAfterSwap afterSwap) {
    afterSwap_ = afterSwap;
    Invalidate();
}
