#pragma once

#include <vector>

#include "view/kept_picture.h"
#include "view/scene_drawing.h"

// The window pixels a drawn outline may have touched: small rectangles along
// its segments, each the bounds of a short piece of a segment with a margin
// wider than any line reaches, clipped to the viewport. Putting the kept
// picture back within them erases a preview, and copying them into the kept
// picture takes in a newly committed shape, at a cost that follows the
// outline's length rather than the size of the view (a long diagonal line
// covers a band along it, not its whole bounding box).
std::vector<KeptPicture::Area> OutlineFootprint(const OutlineShape& shape, const KeptPicture::Area& viewport);
