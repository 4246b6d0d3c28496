#pragma once

#include "model/point.h"

// The radius of a circle centred at `centre` whose rim passes through `rim`.
// The squared distance is formed in double precision and rounded to single
// precision before the square root; committed circles and the preview both
// use this rule, so a circle committed at the pointer matches its preview.
float CircleRadius(const Point& centre, const Point& rim);
