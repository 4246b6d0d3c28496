#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "model/drawing_store.h"
#include "model/drawing_tools.h"
#include "model/shape_outline.h"

// The picture of the drawing: every committed shape in its own colour, then
// the rubber-band preview of the shape in progress in the current colour.
// Every shape's vertices come from its outline (model/shape_outline.h).
//
// These need a current OpenGL context whose projection maps the unit square
// onto the viewport, with the modelview matrix the identity and the depth test
// on with GL_LEQUAL. Every vertex lies at z = 0, so with that comparison every
// fragment passes and each primitive covers the ones drawn before it: the
// kinds in pass order (lines, rectangles, loops and strips, circles), within a
// kind the later shape, and the preview over everything. A shape whose colour
// is missing (a null colour pointer) is not drawn.

// Draws the committed shapes and then the preview into the current buffer,
// which the caller has cleared.
void DrawScene(const DrawingStore& store, const ToolState& state);

// The kinds of committed shape (ShapeKind, model/shapes.h) are drawn in the
// order of kShapeKinds.

// How many committed shapes of `kind` the store holds.
std::int32_t CountOf(const DrawingStore& store, ShapeKind kind);

// The parts of DrawScene, for a caller that keeps the committed shapes as a
// picture of their own (the committed shapes are drawn by ShapeArrays). The
// drawing ones expect UseOutlinePolygons in force.
void UseOutlinePolygons();
void DrawPreview(const DrawingStore& store, const ToolState& state);

// The OpenGL primitive that joins an outline's vertices as `join` says. With
// UseOutlinePolygons in force a quad is drawn as its outline.
GLenum PrimitiveOf(OutlineJoin join);

// Makes `colour` the current OpenGL colour. False when there is none.
bool UseColour(const PaletteColour* colour);

// One primitive as it is drawn: its kind, colour and vertices.
struct OutlineShape {
    GLenum primitive = GL_LINES;
    const PaletteColour* colour = nullptr;
    std::vector<OutlineVertex> vertices;
};

// What DrawPreview draws for this store and tool state; nothing when no shape
// is in progress, the mode draws none, or there is no current colour.
std::optional<OutlineShape> PreviewOf(const DrawingStore& store, const ToolState& state);

// Committed shape `index` of `kind` as it is drawn.
OutlineShape OutlineOf(const DrawingStore& store, ShapeKind kind, std::int32_t index);

// Draws one outline in its colour, from a vertex array.
void DrawOutlineShape(const OutlineShape& shape);
