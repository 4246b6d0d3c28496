#pragma once

// A kept drawing for the tests that continue one: shapes of every kind in
// five colours, apart from one another, the file Scrivel writes for them,
// and where each shows in the view's picture.

#include <string>

#include "model/drawing_store.h"
#include "tests/e2e/x_session.h"

namespace e2e {

DrawingStore KeptDrawing();

// The kept drawing's file, as Scrivel writes it.
std::string KeptDrawingText();

// The name of a shape of the kept drawing that `shot` of the view does not
// show in its colour, each followed by "; "; empty when all show.
std::string KeptShapesMissingFrom(const Screenshot& shot);

// Whether `shot` shows nothing but the black background.
bool AllBlack(const Screenshot& shot);

}  // namespace e2e
