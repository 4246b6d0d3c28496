#pragma once

// A drawing point. x runs from 0 at the left edge of the drawing area to 1 at
// its right edge, y from 0 at the bottom to 1 at the top. z is the depth that
// unprojection yields (always 1 with the view's projection) and w carries no
// meaning; both travel with the point but never influence a picture or a file.
struct Point {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};
