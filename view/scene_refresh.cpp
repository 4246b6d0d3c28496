#include "view/scene_refresh.h"

#include <GL/gl.h>

#include <cstddef>

#include "view/outline_footprint.h"

namespace {

// The window depth every shape of a kind is drawn at: later kinds nearer,
// all nearer than the cleared depth of 1.
GLclampd DepthOf(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Line:
            return 0.8;
        case ShapeKind::Rectangle:
            return 0.6;
        case ShapeKind::Polyline:
            return 0.4;
        case ShapeKind::Circle:
            return 0.2;
    }
    return 0.5;
}

// How many shapes newer than the kept picture, and with how many vertices in
// all, each tick may draw again before they are copied into it.
constexpr std::int32_t kMostShapesDrawnAgain = 8;
constexpr std::int64_t kMostVerticesDrawnAgain = 2048;

std::int64_t VertexCountOf(const DrawingStore& store, ShapeKind kind, std::int32_t index) {
    switch (kind) {
        case ShapeKind::Line:
            return 2;
        case ShapeKind::Rectangle:
            return 4;
        case ShapeKind::Polyline:
            return store.polylines[index].vertexCount;
        case ShapeKind::Circle:
            return kCircleVertexCount;
    }
    return 0;
}

// Draws the committed shapes of `kind` from index `first` up to `end`, all at
// the kind's depth.
void DrawAtDepthOfKind(const ShapeArrays& arrays, ShapeKind kind, std::int32_t first, std::int32_t end) {
    const GLclampd depth = DepthOf(kind);
    glDepthRange(depth, depth);
    arrays.Draw(kind, first, end);
    glDepthRange(0.0, 1.0);
}

// Whether the newest committed shape is small enough to be drawn again on
// every tick rather than kept in the picture.
bool NewestIsDrawnAgain(const DrawingStore& store) {
    if (store.history.empty()) return false;
    const ShapeKind kind = store.history.back().kind;
    return VertexCountOf(store, kind, CountOf(store, kind) - 1) <= kMostVerticesDrawnAgain;
}

}  // namespace

SceneRefresh::SceneRefresh(BackBufferAfterSwap afterSwap) : afterSwap_(afterSwap) {}

SceneRefresh::KindCounts SceneRefresh::CountsOf(const DrawingStore& store) {
    KindCounts counts{};
    for (std::size_t i = 0; i < counts.size(); ++i) counts[i] = CountOf(store, kShapeKinds[i]);
    return counts;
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
    if (sizeSettled && shownValid_ && shownRevision_ == tools.revision() && shownViewport_ == viewport) {
        const bool swap = swapAgain_;
        swapAgain_ = false;
        return swap;
    }
    swapAgain_ = false;

    const DrawingStore& store = tools.store();
    // While the kept picture's shapes are the first ones of the store's, only
    // the rest need drawing over it.
    if (keptValid_ && keptViewport_ == viewport && store.Extends(keptGeneration_)) {
        glDisable(GL_DEPTH_TEST);
        if (backBufferHoldsShown_ && store.Extends(shownGeneration_)) {
            // Only the previous preview differs from the kept picture and
            // the shapes drawn over it.
            kept_.PutBackWithin(shownPreviewFootprint_);
        } else {
            // The whole buffer is cleared, not only the viewport the kept
            // picture covers; the depth buffer keeps the kinds' depths.
            glClear(GL_COLOR_BUFFER_BIT);
            kept_.PutBack();
        }
        glEnable(GL_DEPTH_TEST);
        if (keptGeneration_ != store.generation) DrawShapesNewerThanKeptPicture(store);
    } else {
        DrawKeptPictureAnew(store, viewport, sizeSettled);
    }

    const std::optional<OutlineShape> preview = PreviewOf(store, tools.state());
    if (preview) {
        UseOutlinePolygons();
        glDisable(GL_DEPTH_TEST);
        DrawOutlineShape(*preview);
        glEnable(GL_DEPTH_TEST);
    }

    shownValid_ = sizeSettled;
    shownRevision_ = tools.revision();
    shownGeneration_ = store.generation;
    shownViewport_ = viewport;
    backBufferHoldsShown_ = sizeSettled && afterSwap_ == BackBufferAfterSwap::Kept;
    shownPreviewFootprint_.clear();
    if (preview && backBufferHoldsShown_) shownPreviewFootprint_ = OutlineFootprint(*preview, viewport);
    return true;
}

void SceneRefresh::DrawKeptPictureAnew(const DrawingStore& store, const KeptPicture::Area& viewport, bool keep) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    UseOutlinePolygons();
    arrays_.Follow(store);
    const KindCounts counts = CountsOf(store);
    const KindCounts keptCounts = CountsWithoutNewestDrawnAgain(store, counts);
    DrawShapesAtDepths(KindCounts{}, keptCounts, true);
    keptValid_ = keep && kept_.Capture(viewport);
    keptCounts_ = keptCounts;
    keptGeneration_ = store.GenerationWith(CommitsOf(keptCounts));
    keptViewport_ = viewport;
    DrawShapesAtDepths(keptCounts_, counts, false);
}

void SceneRefresh::DrawShapesNewerThanKeptPicture(const DrawingStore& store) {
    UseOutlinePolygons();
    const KindCounts counts = CountsOf(store);
    arrays_.Follow(store);
    std::int32_t shapes = 0;
    std::int64_t vertices = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        shapes += counts[i] - keptCounts_[i];
        for (std::int32_t index = keptCounts_[i]; index < counts[i]; ++index) {
            vertices += VertexCountOf(store, kShapeKinds[i], index);
        }
    }
    if (shapes <= kMostShapesDrawnAgain && vertices <= kMostVerticesDrawnAgain) {
        DrawShapesAtDepths(keptCounts_, counts, false);
        return;
    }

    // All but the newest shape (when it is small) go into the kept picture:
    // drawn alone first, so that only they are copied.
    const KindCounts keptCounts = CountsWithoutNewestDrawnAgain(store, counts);
    DrawShapesAtDepths(keptCounts_, keptCounts, true);
    std::vector<KeptPicture::Area> touched;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        for (std::int32_t index = keptCounts_[i]; index < keptCounts[i]; ++index) {
            const std::vector<KeptPicture::Area> footprint =
                OutlineFootprint(OutlineOf(store, kShapeKinds[i], index), keptViewport_);
            touched.insert(touched.end(), footprint.begin(), footprint.end());
        }
    }
    keptValid_ = kept_.Update(touched);
    keptCounts_ = keptCounts;
    keptGeneration_ = store.GenerationWith(CommitsOf(keptCounts));
    DrawShapesAtDepths(keptCounts_, counts, false);
}

SceneRefresh::KindCounts SceneRefresh::CountsWithoutNewestDrawnAgain(const DrawingStore& store,
                                                                     const KindCounts& counts) {
    KindCounts without = counts;
    if (NewestIsDrawnAgain(store)) --without[static_cast<std::size_t>(store.history.back().kind)];
    return without;
}

std::uint64_t SceneRefresh::CommitsOf(const KindCounts& counts) {
    std::uint64_t commits = 0;
    for (const std::int32_t count : counts) commits += static_cast<std::uint64_t>(count);
    return commits;
}

void SceneRefresh::DrawShapesAtDepths(const KindCounts& from, const KindCounts& to, bool writeDepth) {
    glDepthMask(writeDepth ? GL_TRUE : GL_FALSE);
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i] < to[i]) DrawAtDepthOfKind(arrays_, kShapeKinds[i], from[i], to[i]);
    }
    glDepthMask(GL_TRUE);
}

void SceneRefresh::ScreenLost() {
    shownValid_ = false;
    backBufferHoldsShown_ = false;
}

void SceneRefresh::FrontBufferLost() {
    if (backBufferHoldsShown_) {
        swapAgain_ = true;
    } else {
        ScreenLost();
    }
}

bool SceneRefresh::ShowsAlready(const DrawingTools& tools) const {
    return shownValid_ && !swapAgain_ && shownRevision_ == tools.revision();
}

void SceneRefresh::Invalidate() {
    ScreenLost();
    keptValid_ = false;
}

void SceneRefresh::SetBackBufferAfterSwap(BackBufferAfterSwap afterSwap) {
    afterSwap_ = afterSwap;
    Invalidate();
}
