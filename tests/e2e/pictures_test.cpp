// What the drawing area shows, read back from its X window: committed shapes
// where the clicks put them and in their colours, the rubber-band preview
// following the pointer, and black everywhere else.
//
// Positions: drawing-area pixel (x, y) is the drawing point (x / W, (H - y) / H),
// the corner between four pixels, so a rasterised outline passes within one
// pixel of where the arithmetic puts it.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>

#include "model/palette.h"
#include "res/resource_ids.h"
#include "tests/e2e/scrivel_session.h"

namespace e2e {
namespace {

struct Pixel {
    int x;
    int y;
};

// A point of the area in pixels, not rounded (outlines pass between pixels).
struct Spot {
    double x;
    double y;
};

std::string Describe(Rgb pixel) {
    std::ostringstream text;
    text << "(" << int{pixel.red} << ", " << int{pixel.green} << ", " << int{pixel.blue} << ")";
    return text.str();
}

// Each channel is the colour's float scaled to 0..255 and rounded to nearest;
// either neighbour on a tie (0.30f * 255 is 76.5 in single precision).
bool Shows(Rgb pixel, const PaletteColour& colour) {
    const auto channel = [](int actual, float wanted) {
        return std::abs(wanted * 255.0f - static_cast<float>(actual)) <= 0.5f;
    };
    return channel(pixel.red, colour.red) && channel(pixel.green, colour.green) &&
           channel(pixel.blue, colour.blue);
}

// Whether the pixel at `spot`, or one next to it, shows `colour`.
testing::AssertionResult ShowsNear(const Screenshot& shot, Spot spot, const PaletteColour& colour) {
    const int cx = static_cast<int>(std::floor(spot.x));
    const int cy = static_cast<int>(std::floor(spot.y));
    std::string seen;
    for (int y = cy - 1; y <= cy + 1; ++y) {
        for (int x = cx - 1; x <= cx + 1; ++x) {
            if (!shot.Contains(x, y)) continue;
            if (Shows(shot.At(x, y), colour)) return testing::AssertionSuccess();
            seen += " " + Describe(shot.At(x, y));
        }
    }
    std::ostringstream message;
    message << "no pixel within one of (" << cx << ", " << cy << ") shows (" << colour.red * 255 << ", "
            << colour.green * 255 << ", " << colour.blue * 255 << "); there are" << seen;
    return testing::AssertionFailure() << message.str();
}

testing::AssertionResult IsBlackAt(const Screenshot& shot, Spot spot) {
    const int x = static_cast<int>(std::floor(spot.x));
    const int y = static_cast<int>(std::floor(spot.y));
    if (shot.At(x, y) == Rgb{}) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << Describe(shot.At(x, y))
                                       << ", not black";
}

Spot Along(Pixel from, Pixel to, double t) {
    return Spot{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
}

class PicturesTest : public ScrivelTest {
protected:
    void SetUp() override {
        Start();
        width = scrivel->viewRect().width;
        height = scrivel->viewRect().height;
    }

    // A pixel at a fraction of the area's width and height.
    Pixel At(double fx, double fy) const {
        return Pixel{static_cast<int>(fx * width), static_cast<int>(fy * height)};
    }

    void Left(Pixel p) { scrivel->ClickInView(p.x, p.y, 1); }
    void Right(Pixel p) { scrivel->ClickInView(p.x, p.y, 3); }

    // The last picture in which `ready` holds, waiting for the ticks to draw it.
    Screenshot WaitForPicture(const std::function<bool(const Screenshot&)>& ready) {
        Screenshot shot;
        WaitUntil([&] { return ready(shot = scrivel->x().Capture(scrivel->view())); }, kWindowTimeout);
        return shot;
    }

    // Checks three inner points of the segment from `from` to `to`.
    void ExpectSegment(const Screenshot& shot, Pixel from, Pixel to, const PaletteColour& colour,
                       const char* what) {
        for (double t : {0.2, 0.5, 0.8}) {
            EXPECT_TRUE(ShowsNear(shot, Along(from, to, t), colour)) << what << " at t = " << t;
        }
    }

    int width = 0;
    int height = 0;
};

TEST_F(PicturesTest, StartsInWhiteWithNoToolSoClicksDrawNothingUntilOneIsChosen) {
    const Pixel a = At(0.1, 0.1), b = At(0.9, 0.3);
    Left(a);
    Right(b);

    scrivel->ClickButton(kLineButton);
    const Pixel c = At(0.1, 0.6), d = At(0.9, 0.8);
    Left(c);
    Right(d);

    const Screenshot shot = WaitForPicture([&](const Screenshot& s) {
        return ShowsNear(s, Along(c, d, 0.5), White);
    });
    ExpectSegment(shot, c, d, White, "the line drawn with the Line tool, in White");
    for (double t : {0.2, 0.5, 0.8}) {
        EXPECT_TRUE(IsBlackAt(shot, Along(a, b, t))) << "the clicks before any tool drew something";
    }
}

TEST_F(PicturesTest, ShowsEachShapeWhereAndInTheColourItWasDrawnAndThePreviewFollowsThePointer) {
    // A red line.
    scrivel->ClickButton(kRedButton);
    scrivel->ClickButton(kLineButton);
    const Pixel lineFrom = At(0.05, 0.06), lineTo = At(0.30, 0.25);
    Left(lineFrom);
    Right(lineTo);

    // A green rectangle.
    scrivel->ClickButton(kGreenButton);
    scrivel->ClickButton(kRectangleButton);
    const Pixel rectFrom = At(0.40, 0.06), rectTo = At(0.62, 0.28);
    Left(rectFrom);
    Right(rectTo);

    // A blue circle: centre, then a point on its rim.
    scrivel->ClickButton(kBlueButton);
    scrivel->ClickButton(kCircleButton);
    const Pixel centre = At(0.18, 0.62), rim = At(0.30, 0.62);
    Left(centre);
    Right(rim);

    // An orange line loop: two vertices by left clicks, the third by the right.
    scrivel->ClickButton(kOrangeButton);
    scrivel->ClickButton(kLineLoopButton);
    const Pixel loop[] = {At(0.70, 0.06), At(0.95, 0.06), At(0.82, 0.30)};
    Left(loop[0]);
    Left(loop[1]);
    Right(loop[2]);

    // A yellow line strip, the same way.
    scrivel->ClickButton(kYellowButton);
    scrivel->ClickButton(kLineStripButton);
    const Pixel strip[] = {At(0.40, 0.45), At(0.52, 0.70), At(0.64, 0.45)};
    Left(strip[0]);
    Left(strip[1]);
    Right(strip[2]);

    // A white line begun, and the pointer moved without a click.
    scrivel->ClickButton(kWhiteButton);
    scrivel->ClickButton(kLineButton);
    const Pixel previewFrom = At(0.72, 0.55), pointer = At(0.93, 0.90);
    Left(previewFrom);
    scrivel->MoveInView(pointer.x, pointer.y);

    const Screenshot shot = WaitForPicture([&](const Screenshot& s) {
        return ShowsNear(s, Along(previewFrom, pointer, 0.5), White);
    });

    ExpectSegment(shot, lineFrom, lineTo, Red, "red line");

    const Pixel rectCorners[] = {rectFrom, {rectTo.x, rectFrom.y}, rectTo, {rectFrom.x, rectTo.y}};
    for (int side = 0; side < 4; ++side) {
        ExpectSegment(shot, rectCorners[side], rectCorners[(side + 1) % 4], Green, "green rectangle");
    }

    // The radius in drawing units; across it spans r * W pixels, down r * H.
    const double dx = static_cast<double>(rim.x - centre.x) / width;
    const double dy = static_cast<double>(rim.y - centre.y) / height;
    const double radius = std::sqrt(dx * dx + dy * dy);
    for (int degrees = 0; degrees < 360; degrees += 30) {
        const double angle = degrees * std::numbers::pi / 180.0;
        const Spot onCircle{centre.x + radius * width * std::cos(angle),
                            centre.y - radius * height * std::sin(angle)};
        EXPECT_TRUE(ShowsNear(shot, onCircle, Blue)) << "blue circle at " << degrees << " degrees";
    }

    for (int side = 0; side < 3; ++side) {
        ExpectSegment(shot, loop[side], loop[(side + 1) % 3], Orange, "orange line loop");
    }
    ExpectSegment(shot, strip[0], strip[1], Yellow, "yellow line strip");
    ExpectSegment(shot, strip[1], strip[2], Yellow, "yellow line strip");
    ExpectSegment(shot, previewFrom, pointer, White, "white preview");

    const std::pair<Spot, const char*> offEveryShape[] = {
        {Along(rectFrom, rectTo, 0.5), "inside the rectangle (an outline, never filled)"},
        {Spot{double(centre.x), double(centre.y)}, "the circle's centre"},
        {Spot{(loop[0].x + loop[1].x + loop[2].x) / 3.0, (loop[0].y + loop[1].y + loop[2].y) / 3.0},
         "inside the line loop"},
        {Along(strip[0], strip[2], 0.5), "where a closed strip would have its last side"},
        {Spot{2, 2}, "the top-left corner"},
        {Spot{width - 3.0, 2}, "the top-right corner"},
        {Spot{2, height - 3.0}, "the bottom-left corner"},
        {Spot{width - 3.0, height - 3.0}, "the bottom-right corner"},
    };
    for (const auto& [spot, what] : offEveryShape) EXPECT_TRUE(IsBlackAt(shot, spot)) << what;

    // The rubber band follows the pointer and leaves nothing behind.
    const Pixel pointerAgain = At(0.95, 0.62);
    scrivel->MoveInView(pointerAgain.x, pointerAgain.y);
    const Screenshot moved = WaitForPicture([&](const Screenshot& s) {
        return ShowsNear(s, Along(previewFrom, pointerAgain, 0.5), White);
    });
    ExpectSegment(moved, previewFrom, pointerAgain, White, "white preview after the pointer moved");
    for (double t : {0.5, 0.8}) {
        EXPECT_TRUE(IsBlackAt(moved, Along(previewFrom, pointer, t))) << "the preview's old place";
    }
    ExpectSegment(moved, lineFrom, lineTo, Red, "red line, still there");
}

}  // namespace
}  // namespace e2e
