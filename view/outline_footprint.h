#pragma once

#include <vector>

#include "view/kept_picture.h"
#include "view/scene_drawing.h"

// The window pixels a drawn preview may have touched: small rectangles along
// its segments, each the bounds of a short piece of a segment with a margin
// wider than any line reaches, clipped to the viewport. Putting the kept
// picture back within them erases the preview, at a cost that follows its
// length rather than the size of the view.
std::vector<KeptPicture::Area> PreviewFootprint(const PreviewShape& preview, const KeptPicture::Area& viewport);
