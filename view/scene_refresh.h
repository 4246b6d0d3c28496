#pragma once

#include <cstdint>
#include <vector>

#include "model/drawing_tools.h"
#include "view/kept_picture.h"

// What a buffer swap leaves in the back buffer: nothing defined (as GLX and
// WGL promise in general), or the frame just shown (a copying swap, as with a
// GLX configuration whose swap method is GLX_SWAP_COPY_OML, or PFD_SWAP_COPY).
enum class BackBufferAfterSwap { Undefined, Kept };

// What the view's refresh tick runs: puts the picture of the drawing into the
// back buffer, drawing only what changed.
//
// The picture is always the same, pixel for pixel, as clearing and running
// DrawScene. But drawing thousands of committed shapes takes far longer than a
// tick may, so the committed shapes are drawn once into a kept picture that
// later ticks put back before they draw the preview; and a tick in which
// nothing changed draws nothing at all. The preview can be drawn over the kept
// picture because every vertex lies at the same depth: with the depth test's
// less-or-equal comparison the preview covers whatever is below it, exactly as
// when it follows the committed shapes in one pass.
//
// When the swap keeps the back buffer, a tick in which only the preview
// changed puts the kept picture back only along the previous preview (see
// PreviewFootprint), since everywhere else the back buffer already holds it.
//
// The kept picture is drawn anew when the number of committed shapes of any
// kind changes (committed shapes themselves never change; they are only
// appended), when the viewport changes, and after Invalidate; the tick after
// a change of viewport draws anew once more (see DrawFrame). Emptying the
// store and committing the same numbers again between two ticks would go
// unnoticed: the view invalidates after emptying the store.
class SceneRefresh {
public:
    explicit SceneRefresh(BackBufferAfterSwap afterSwap = BackBufferAfterSwap::Undefined);

    // Called on every refresh tick with the view's context current (viewport
    // and unit-square projection set). Draws the frame into the back buffer and
    // returns true (the caller then swaps buffers), or returns false when the
    // picture on screen already shows this store and tool state (nothing to
    // draw or swap).
    bool DrawFrame(const DrawingTools& tools);

    // The picture on screen was lost or its size changed (expose, resize): the
    // next DrawFrame draws anew.
    void Invalidate();

    // Tells what a swap leaves in the back buffer of the surface drawn to, once
    // its pixel format is known; the next DrawFrame draws anew.
    void SetBackBufferAfterSwap(BackBufferAfterSwap afterSwap);

private:
    struct CommittedCounts {
        std::int32_t lines = 0;
        std::int32_t rects = 0;
        std::int32_t polylines = 0;
        std::int32_t circles = 0;
        bool operator==(const CommittedCounts&) const = default;
    };

    static CommittedCounts CountsOf(const DrawingStore& store);
    static KeptPicture::Area CurrentViewport();

    BackBufferAfterSwap afterSwap_;

    // The viewport of the previous call, to tell when its size has settled.
    KeptPicture::Area previousViewport_;

    // What the screen shows: the frame drawn last for these tools at this
    // revision in this viewport.
    bool shownValid_ = false;
    const DrawingTools* shownTools_ = nullptr;
    std::uint64_t shownRevision_ = 0;
    KeptPicture::Area shownViewport_;

    // Whether the back buffer holds the frame drawn last (only ever with a
    // swap that keeps it), and the pixels its preview may have touched.
    bool backBufferHoldsShown_ = false;
    std::vector<KeptPicture::Area> shownPreviewFootprint_;

    // What the kept picture holds: the committed shapes of these tools, as
    // many of each kind as counted, in this viewport.
    KeptPicture kept_;
    bool keptValid_ = false;
    const DrawingTools* keptTools_ = nullptr;
    CommittedCounts keptCounts_;
    KeptPicture::Area keptViewport_;
};
