/*
 * Supplies the windows and drawings that the benchmarks work on. Both windows and the shared
 * drawings are built at first use and live until the program ends. A caller of MakeDrawing owns
 * its drawing and may change it, while SharedDrawing hands out a const reference.
 */
#include "bench/view/bench_drawing.h"

#include <map>
#include <random>

GlTestWindow& View() {
    static GlTestWindow window(kViewWidth, kViewHeight, SwapMethod::Copy);
    return window;
}

GlTestWindow& FloorView() {
    static GlTestWindow window(kViewWidth, kViewHeight, SwapMethod::Copy);
    return window;
}

Point At(float x, float y) {
    Point point;
    point.x = x;
    point.y = y;
    return point;
}

std::unique_ptr<DrawingTools> MakeDrawing(int perKind) {
    auto tools = std::make_unique<DrawingTools>();
    // Seeding with the count gives the same shapes on every run.
    std::mt19937 random(static_cast<unsigned>(perKind));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> step(-0.1f, 0.1f);
    auto point = [&] { return At(unit(random), unit(random)); };
    auto near = [&](const Point& p) { return At(p.x + step(random), p.y + step(random)); };
    auto shape = [&](DrawMode mode, int points) {
        tools->SelectMode(mode);
        tools->SelectColour(*kColours[random() % 6]);
        Point p = point();
        // With 2 points this makes one left release before the closing right release; with 20 it
        // makes 19.
        for (int i = 1; i < points; ++i) {
            tools->LeftReleaseAt(p);
            p = near(p);
        }
        tools->RightReleaseAt(p);
    };
    for (int i = 0; i < perKind; ++i) shape(ModeLine, 2);
    for (int i = 0; i < perKind; ++i) shape(ModeRectangle, 2);
    for (int i = 0; i < perKind; ++i) shape(i % 2 ? ModeLineStrip : ModeLineLoop, kVerticesPerPolyline);
    for (int i = 0; i < perKind; ++i) shape(ModeCircle, 2);
    tools->SelectMode(ModeCircle);
    tools->SelectColour(White);
    // No right release follows, so this circle stays uncommitted.
    tools->LeftReleaseAt(At(0.5f, 0.5f));
    tools->PointerMovedTo(At(0.6f, 0.55f));
    return tools;
}

const DrawingTools& SharedDrawing(int perKind) {
    static std::map<int, std::unique_ptr<DrawingTools>> drawings;
    // A new size gets a null entry here, which the next line fills.
    auto& drawing = drawings[perKind];
    if (!drawing) drawing = MakeDrawing(perKind);
    return *drawing;
}
