#pragma once

#include <cstdint>
#include <vector>

#include "model/drawing_history.h"
#include "model/drawing_store.h"
#include "model/palette.h"
#include "model/point.h"

// The selected tool. The values are fixed: nothing may renumber them.
enum DrawMode : std::int32_t {
    ModeNone = 0,  // the mode at start; no button selects it again
    ModeLineLoop = 1,
    ModeCircle = 2,
    ModeRectangle = 3,
    ModeLine = 4,
    ModeLineStrip = 5,
};

// The shape in progress. `drawing` is never true in ModeNone, and the store's
// pending list is empty whenever `drawing` is false.
struct ToolState {
    DrawMode mode = ModeNone;
    bool drawing = false;
    Point startPoint;    // the last left-button release
    Point currentPoint;  // the last pointer position over the view
    const PaletteColour* currentColour = nullptr;
};

// The drawing tools: turn tool and colour selections and mouse releases, given
// as drawing points, into shapes in the store. One grammar serves every tool:
// a left-button release places a point (starts or cancels a line, rectangle or
// circle; adds a vertex to a loop or strip), a right-button release finishes
// the shape in progress at the pointer and commits it in the current colour.
//
// If memory runs out while a shape is committed or a vertex added, the
// operation has no effect at all: the store and the shape in progress stay as
// they were, so nothing drawn is lost and the user can simply click again.
class DrawingTools {
public:
    // Empties the store and resets the tool state to ModeNone with nothing in
    // progress. The current colour is kept: the dialog selects it.
    void Reset();

    // Replaces the drawing with the committed shapes of `store` (a kept
    // drawing read back), as a new drawing whose shapes count as committed,
    // each kind's in turn: its generation is one no store had, and nothing
    // is there to put back. The tool state is reset as by Reset; the
    // current colour is kept.
    void TakeDrawing(DrawingStore&& store);

    // Selects a tool and drops the pending vertices; a line, rectangle or
    // circle in progress stays in progress and becomes a shape of the new tool.
    void SelectMode(DrawMode mode);

    // Makes `colour` (one of the six palette entries) current for the preview
    // and for the next committed shape.
    void SelectColour(const PaletteColour& colour);

    void PointerMovedTo(const Point& point);
    void LeftReleaseAt(const Point& point);
    void RightReleaseAt(const Point& point);

    // Takes a step back. With a shape in progress, cancels it as if it had
    // never been begun; otherwise takes back the newest committed shape and
    // keeps it for Redo. Nothing happens when there is neither.
    void Undo();

    // Puts back the shape taken back last (again: the one before). Committing
    // a new shape forgets every shape taken back. Nothing happens when there
    // is none.
    void Redo();

    // Drops the last placed vertex of the line loop or line strip in
    // progress, so that the rubber band runs from the vertex before; with
    // only the first one placed, or for a line, rectangle or circle in
    // progress, cancels the shape. Nothing happens with no shape in progress.
    void DropLastVertex();

    // How many shapes Redo can put back.
    std::int32_t takenBackCount() const { return static_cast<std::int32_t>(takenBack_.size()); }

    const DrawingStore& store() const { return store_; }
    const ToolState& state() const { return state_; }

    // Goes up with every operation above, and no two tools of the process
    // share a value, so a reader that keeps a picture of the store and the
    // tool state can tell whether it is still current.
    std::uint64_t revision() const { return revision_; }

private:
    void CommitShapeEndingAt(const Point& end);
    void CancelShapeInProgress();
    void Revise();

    DrawingStore store_;
    ToolState state_;
    std::vector<TakenBackShape> takenBack_;  // the shape taken back last at the end
    std::uint64_t revision_ = 0;
};
