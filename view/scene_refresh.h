#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/drawing_tools.h"
#include "view/kept_picture.h"
#include "view/scene_drawing.h"
#include "view/shape_arrays.h"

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
// nothing changed draws nothing at all.
//
// A newly committed shape is drawn over the kept picture alone, though
// shapes of later kinds must stay on top of it. Each kind is drawn at a depth
// of its own, later kinds nearer, so the depth test keeps a new line under
// the circles already there whatever the drawing order; within a kind every
// shape has the same depth and, with the less-or-equal comparison, the later
// one covers the earlier. The depth buffer is not swapped, so it keeps the
// depths of the kept picture's shapes beside it from tick to tick: only
// drawing the whole picture anew clears it, and neither the preview, nor
// putting the kept picture back, nor the shapes drawn over it write it.
//
// Copying into the kept picture costs far more than drawing a few shapes, so
// the newest shapes are not copied at once: every tick that puts the kept
// picture back draws them again over it, kind by kind (the depth test sorts
// them in as before), and only once they are more than a few, or many
// vertices, is what they touched copied into the kept picture in one go (and
// their depths written). The newest shape stays out of the kept picture when
// it is small, even after a full redraw.
//
// Taking shapes back: while the kept picture's shapes are all still in the
// drawing, the picture is put back whole and the remaining newer shapes drawn
// over it, which is what happens when the shape just committed is taken
// back. Taking back a shape the kept picture holds draws everything anew.
//
// The preview is drawn over the kept picture with the depth test off: it
// covers everything, exactly as when it follows the committed shapes in one
// pass at one depth.
//
// When the swap keeps the back buffer, a tick in which only the preview
// changed (or shapes were committed) puts the kept picture back only along
// the previous preview (see OutlineFootprint), since everywhere else the back
// buffer already holds it.
//
// The kept picture is drawn anew when the store holds another drawing (its
// commit generation tells), when the viewport changes, and after Invalidate;
// the tick after a change of viewport draws anew once more (see DrawFrame).
class SceneRefresh {
public:
    explicit SceneRefresh(BackBufferAfterSwap afterSwap = BackBufferAfterSwap::Undefined);

    // Called on every refresh tick with the view's context current (viewport
    // and unit-square projection set, depth test on with less-or-equal).
    // Draws the frame into the back buffer and returns true (the caller then
    // swaps buffers), or returns false when the picture on screen already
    // shows this store and tool state (nothing to draw or swap). Leaves the
    // depth test on and the depth range whole.
    bool DrawFrame(const DrawingTools& tools);

    // What was on screen is gone (an expose): the next DrawFrame puts the
    // kept picture back whole and draws the preview over it.
    void ScreenLost();

    // What was on screen is gone, but the back buffer is as the last frame
    // left it (an expose of the window touches only what is shown). When the
    // swap keeps the back buffer it still holds the frame shown, so the next
    // DrawFrame draws nothing and only asks for the swap; otherwise the same
    // as ScreenLost.
    void FrontBufferLost();

    // Whether the screen already shows this tool state, as far as is known
    // without asking OpenGL: true means DrawFrame would draw and swap nothing
    // unless the viewport changed since. For a caller that changes the
    // viewport only together with Invalidate, which costs nothing on a tick
    // in which nothing happened.
    bool ShowsAlready(const DrawingTools& tools) const;

    // The kept picture is no longer valid (the surface's size changed): the
    // next DrawFrame draws everything anew.
    void Invalidate();

    // Tells what a swap leaves in the back buffer of the surface drawn to, once
    // its pixel format is known; the next DrawFrame draws anew.
    void SetBackBufferAfterSwap(BackBufferAfterSwap afterSwap);

private:
    using KindCounts = std::array<std::int32_t, std::size(kShapeKinds)>;

    static KindCounts CountsOf(const DrawingStore& store);
    static KeptPicture::Area CurrentViewport();

    // Clears colour and depth and draws every committed shape, each kind at
    // its depth, then keeps the picture when `keep`.
    void DrawKeptPictureAnew(const DrawingStore& store, const KeptPicture::Area& viewport, bool keep);

    // Draws the shapes not yet in the kept picture over it, each kind at its
    // depth, and copies what they touched into it once they are too many to
    // draw again on every tick.
    void DrawShapesNewerThanKeptPicture(const DrawingStore& store);

    // The counts of the shapes to keep: all, or all but the newest when it
    // is small enough to be drawn again on every tick.
    static KindCounts CountsWithoutNewestDrawnAgain(const DrawingStore& store, const KindCounts& counts);
    static std::uint64_t CommitsOf(const KindCounts& counts);

    // Draws, kind by kind at the kinds' depths, shapes from[kind] up to
    // to[kind], writing their depths only when `writeDepth`.
    void DrawShapesAtDepths(const KindCounts& from, const KindCounts& to, bool writeDepth);

    BackBufferAfterSwap afterSwap_;

    // The viewport of the previous call, to tell when its size has settled.
    KeptPicture::Area previousViewport_;

    // What the screen shows: the frame drawn last for the tools at this
    // revision in this viewport (revisions are never shared by two tools).
    bool shownValid_ = false;
    std::uint64_t shownRevision_ = 0;
    CommitGeneration shownGeneration_;
    KeptPicture::Area shownViewport_;

    // Whether the back buffer holds the frame drawn last (only ever with a
    // swap that keeps it), and the pixels its preview may have touched.
    bool backBufferHoldsShown_ = false;
    std::vector<KeptPicture::Area> shownPreviewFootprint_;

    // Whether the frame in the back buffer is to be swapped again, unchanged:
    // the front buffer was lost while the back buffer kept it.
    bool swapAgain_ = false;

    // What the kept picture holds: the committed shapes of this generation,
    // as many of each kind as counted, in this viewport. The depth buffer
    // holds their depths.
    KeptPicture kept_;
    bool keptValid_ = false;
    CommitGeneration keptGeneration_;
    KindCounts keptCounts_{};
    KeptPicture::Area keptViewport_;

    // The committed shapes as vertex arrays, followed before each drawing.
    ShapeArrays arrays_;
};
