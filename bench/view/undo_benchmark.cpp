// The cost of the refresh tick that shows a shape taken back (Ctrl+Z) or put
// back (Ctrl+Y) in a 566 x 450 view on Mesa's software renderer, paired
// iteration by iteration with its floor, a full redraw of the same drawing
// (the kept picture drawn anew from the vertex arrays and kept, then
// swapped), timed in a window of its own right before:
// - taking back the shape just committed, the common case: it is drawn over
//   the kept picture, not in it, so the picture is put back and the rest
//   drawn over it (goal: about the cost of the tick after a commit, far
//   below a full redraw);
// - taking back twelve shapes at once, which reaches into the kept picture
//   (putting twelve back copies all but the newest into it): a full redraw
//   (goal: no more than the floor, ratio about 1);
// - putting back the shape taken back last: like a commit.
// Every timed tick waits until the renderer and the X server are done with it.

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>

#include "bench/paired_times.h"
#include "bench/view/bench_drawing.h"
#include "model/drawing_tools.h"
#include "view/scene_refresh.h"

namespace {

void SwapAndFinish(GlTestWindow& window) {
    window.SwapBuffers();
    window.Finish();
}

void Settle(SceneRefresh& refresh, const DrawingTools& tools) {
    while (refresh.DrawFrame(tools)) SwapAndFinish(View());
}

// The floor: the same drawing's whole picture drawn anew in the floor's
// window, as after a change of size.
class FullRedrawFloor {
public:
    double TimeFor(const DrawingTools& tools) {
        FloorView().MakeCurrent();
        refresh_.Invalidate();
        const double time = Milliseconds([&] {
            refresh_.DrawFrame(tools);
            SwapAndFinish(FloorView());
        });
        View().MakeCurrent();
        return time;
    }

private:
    SceneRefresh refresh_;
};

enum class Step { TakeBackNewest, TakeBackTwelve, PutBack };

// Commits a line across the view with the Line tool, varied by `phase`.
void CommitLine(DrawingTools& tools, float phase) {
    tools.SelectMode(ModeLine);
    tools.SelectColour(*kColours[static_cast<int>(phase * 60.0f) % 6]);
    tools.LeftReleaseAt(At(0.05f, 0.05f + 0.9f * phase));
    tools.RightReleaseAt(At(0.95f, 0.95f - 0.9f * phase));
}

void BM_TakeBackTick(benchmark::State& state) {
    const std::unique_ptr<DrawingTools> tools = MakeDrawing(static_cast<int>(state.range(0)));
    const auto step = static_cast<Step>(state.range(1));
    SceneRefresh refresh(state.range(2) ? BackBufferAfterSwap::Kept : BackBufferAfterSwap::Undefined);
    tools->Undo();  // the circle in progress: no preview, so the ticks differ only by the step
    View().MakeCurrent();
    Settle(refresh, *tools);
    FullRedrawFloor floor;
    PairedTimes times;
    float phase = 0.0f;
    for (auto _ : state) {
        // Untimed: the drawing brought to where the step starts.
        phase = phase < 0.95f ? phase + 0.0137f : 0.0f;
        switch (step) {
            case Step::TakeBackNewest:
                CommitLine(*tools, phase);
                break;
            case Step::TakeBackTwelve:
                for (int i = 0; i < 12; ++i) tools->Redo();
                break;
            case Step::PutBack:
                tools->Undo();
                break;
        }
        Settle(refresh, *tools);

        const double floorTime = floor.TimeFor(*tools);
        switch (step) {
            case Step::TakeBackNewest:
                tools->Undo();
                break;
            case Step::TakeBackTwelve:
                for (int i = 0; i < 12; ++i) tools->Undo();
                break;
            case Step::PutBack:
                tools->Redo();
                break;
        }
        const double tick = Milliseconds([&] {
            if (!refresh.DrawFrame(*tools)) state.SkipWithError("the step was not drawn");
            SwapAndFinish(View());
        });
        state.SetIterationTime(tick / 1000.0);
        times.Add("full_redraw", floorTime);
        times.Add("tick", tick);
    }
    times.ReportMedians(state);
    times.ReportRatio(state, "tick", "full_redraw", "per_full_redraw");
}

}  // namespace

// step: 0 takes back the newest shape, 1 twelve at once, 2 puts one back.
BENCHMARK(BM_TakeBackTick)
    ->ArgNames({"shapes", "step", "backBufferKept"})
    ->ArgsProduct({{1'000, 10'000}, {0, 1, 2}, {0, 1}})
    ->Iterations(20)  // each pairs with a full redraw: a fixed count bounds the run
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
