#pragma once

// The shapes committed to a drawing since some earlier look at it, copied so
// that another thread can keep its own copy of the drawing up to date
// without touching the drawing's store. Committed shapes never change while
// they stay in the drawing, so what was copied once stays right as long as
// the drawing extends the state copied; copying only the new ones takes time
// in proportion to them, however large the drawing. A shape taken back
// (Ctrl+Z) ends that: the drawing is then copied whole, as a new one.

#include <cstdint>
#include <vector>

#include "model/drawing_store.h"

struct NewShapes {
    bool newDrawing = false;  // the store was replaced: drop what came before
    std::vector<LineShape> lines;
    std::vector<RectShape> rects;
    std::vector<PolylineShape> polylines;
    std::vector<CircleShape> circles;
};

// How much of one store has been copied so far.
class ShapeCopier {
public:
    // Adds to `into` the shapes of `store` committed since the last call
    // (all of them on the first call, or when `store` holds another drawing
    // than at the last call or a shape copied was taken back since, which
    // also sets `into.newDrawing` and drops what `into` held).
    void CopyNew(const DrawingStore& store, NewShapes& into);

private:
    bool copiedAny_ = false;
    CommitGeneration copied_;
    std::size_t lines_ = 0;
    std::size_t rects_ = 0;
    std::size_t polylines_ = 0;
    std::size_t circles_ = 0;
};

// Appends `shapes` to `mirror`, emptying it first for a new drawing, and
// moves the shapes' vertices rather than copying them.
void AppendShapes(NewShapes&& shapes, DrawingStore& mirror);
