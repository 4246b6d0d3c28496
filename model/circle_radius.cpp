/*
 * Takes the distance from centre to rim in x and y alone: offsets 0.3 and 0.4 give about 0.5.
 */
#include "model/circle_radius.h"

#include <cmath>

float CircleRadius(const Point& centre, const Point& rim) {
    const double dx = static_cast<double>(centre.x) - static_cast<double>(rim.x);
    const double dy = static_cast<double>(centre.y) - static_cast<double>(rim.y);
    const float squared = static_cast<float>(dy * dy + dx * dx);
    return static_cast<float>(std::sqrt(static_cast<double>(squared)));
}
