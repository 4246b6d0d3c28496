#pragma once

#include <cstdint>
#include <variant>

#include "model/drawing_store.h"
#include "model/shapes.h"

// The drawing's linear history: shapes are committed on top, and only the
// newest can be taken back, or put back after being taken back. The store
// always holds the drawing as it stands; what was taken back is the caller's
// to keep. Each call either succeeds whole or throws std::bad_alloc leaving
// the store as it was.

// One committed shape of any kind; the alternatives are in ShapeKind order.
using AnyShape = std::variant<LineShape, RectShape, PolylineShape, CircleShape>;

// A shape taken back from the drawing, with the stamp it is put back with.
struct TakenBackShape {
    std::uint64_t stamp = 0;
    AnyShape shape;
};

// Appends `shape` as the drawing's newest, with a stamp never given before.
void CommitShape(DrawingStore& store, AnyShape&& shape);

// Removes the newest committed shape (the store must hold one) and returns
// it. Never throws.
TakenBackShape TakeBackNewest(DrawingStore& store) noexcept;

// Appends a shape taken back from this store as the drawing's newest again,
// with its old stamp: the drawing is again in the state it was in with it.
// On std::bad_alloc `shape` is left as it was.
void PutBack(DrawingStore& store, TakenBackShape& shape);
