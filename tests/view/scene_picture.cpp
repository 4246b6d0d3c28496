/*
 * Draws a scene twice into the same back buffer, first through the reference drawing and then
 * through DrawScene, and compares the two exact readbacks. The frame handed back can then be
 * searched for lit pixels or checked pixel by pixel. The pixel checks return assertion results, so
 * a failure reports the values found.
 */
#include "tests/view/scene_picture.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tests/view/reference_drawing.h"
#include "view/scene_drawing.h"

Frame DrawPlainFrame(GlTestWindow& window, const DrawingStore& store, const ToolState& state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawReferenceScene(store, state);
    const ExactFrame reference = window.ReadBackBufferExactly();
    // The reference must be read back before this clear wipes it. Depth is cleared too, or
    // DrawScene would be tested against depths the reference left.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawScene(store, state);
    // A mismatch is recorded without stopping, so the caller still gets DrawScene's frame.
    EXPECT_EQ(DescribeDifference(reference, window.ReadBackBufferExactly()), "")
        << "DrawScene differs from the vertex-by-vertex reference drawing";
    return window.ReadBackBuffer();
}

Frame DrawPlainFrame(GlTestWindow& window, const DrawingTools& tools) {
    return DrawPlainFrame(window, tools.store(), tools.state());
}

PixelSet LitPixels(const Frame& frame) {
    PixelSet lit;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (frame.At(x, y) != Rgb{}) lit.insert({x, y});
        }
    }
    return lit;
}

namespace {

// Scaled in single precision, as the renderer converts colours; 0.30f * 255
// then is exactly 76.5, where rounding may go either way.
bool ChannelShows(int actual, float channel) {
    const float scaled = channel * 255.0f;
    // For example, 0.5f scales to 127.5, so 127 and 128 both pass, while 126 is 1.5 away and
    // fails.
    return std::abs(scaled - static_cast<float>(actual)) <= 0.5f;
}

std::string Describe(Rgb pixel) {
    char text[48];
    // snprintf cuts text that is too long instead of overrunning the buffer.
    std::snprintf(text, sizeof text, "(%d, %d, %d)", static_cast<int>(pixel.red), static_cast<int>(pixel.green),
                  static_cast<int>(pixel.blue));
    return text;
}

}  // namespace

testing::AssertionResult Shows(Rgb pixel, const PaletteColour& colour) {
    if (ChannelShows(pixel.red, colour.red) && ChannelShows(pixel.green, colour.green) &&
        ChannelShows(pixel.blue, colour.blue)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "pixel is " << Describe(pixel) << ", the colour is ("
                                       << colour.red * 255.0 << ", " << colour.green * 255.0 << ", "
                                       << colour.blue * 255.0 << ") scaled";
}

testing::AssertionResult IsBlack(Rgb pixel) {
    if (pixel == Rgb{}) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel is " << Describe(pixel) << ", not black";
}
