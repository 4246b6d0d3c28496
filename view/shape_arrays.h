#pragma once

#include <GL/gl.h>

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "model/drawing_store.h"
#include "view/scene_drawing.h"

// The committed shapes of a drawing as OpenGL vertex arrays, one set per
// kind, kept from one draw to the next and changed as shapes are committed
// and taken back (only the newest shapes change):
// a full redraw then sends thousands of shapes in a few calls instead of
// vertex by vertex, with the same primitives, vertices and order, so the same
// pixels.
//
// Lines and rectangles of one kind are drawn in one call (a colour array gives
// each its colour): within one call the primitives are drawn in order, so a
// later shape still covers an earlier one where they overlap. Line loops,
// strips and circles are one primitive each and take one call each, from the
// same arrays. Drawing only reads the arrays; Follow changes them.
class ShapeArrays {
public:
    // Brings the arrays up to the store: drops the shapes it no longer holds
    // (taken back since the last call) and appends those committed or put
    // back since, or starts again when the store holds another drawing.
    void Follow(const DrawingStore& store);

    // Draws the followed shapes of `kind` from index `first` up to, not
    // including, `end`, each in its colour, in store order. Expects
    // UseOutlinePolygons in force; leaves the current colour undefined and no
    // client array enabled.
    void Draw(ShapeKind kind, std::int32_t first, std::int32_t end = INT32_MAX) const;

private:
    struct Shape {
        GLint first = 0;     // its first vertex in the kind's arrays
        GLsizei count = 0;   // how many vertices it has
        GLenum primitive = GL_LINES;
        const PaletteColour* colour = nullptr;
    };
    struct KindArrays {
        std::vector<OutlineVertex> vertices;
        std::vector<GLfloat> colours;  // red, green, blue of each vertex (lines and rectangles)
        std::vector<Shape> shapes;
    };

    void Append(ShapeKind kind, const OutlineShape& outline);
    void RemoveNewest(ShapeKind kind);
    void DrawInOneCall(const KindArrays& arrays, std::size_t first, std::size_t end) const;
    void DrawOneByOne(const KindArrays& arrays, std::size_t first, std::size_t end) const;

    std::array<KindArrays, std::size(kShapeKinds)> kinds_;
    std::vector<CommitRecord> followed_;  // the store's history as last followed
    bool following_ = false;
    std::uint64_t drawing_ = 0;
};
