// The cost of a refresh tick in a 566 x 450 view on Mesa's software renderer,
// beside the floor of clearing and swapping alone:
// - a plain tick: clear, draw every committed shape and the preview, swap;
// - a tick in which only the preview moved: the kept picture is put back and
//   the preview drawn over it (goal: at most 3 times the floor), whole when
//   the back buffer is undefined after a swap, only where the last preview
//   was when the swap keeps it (the window's configuration copies on swap);
// - a tick in which nothing changed: nothing is drawn or swapped;
// - the tick after a commit, for each kind of shape, which draws the new
//   shape into the kept picture alone (goal: at most 3 times the floor; a
//   long line under thousands of circles is the hard case);
// - the tick after an expose, which only swaps when the swap keeps the back
//   buffer (goal: at most 1.5 times the floor) and otherwise puts the kept
//   picture back whole (goal: at most 3 times the floor).
// Every timed tick waits until the renderer and the X server are done with it.
//
// The machine is shared and its load drifts, so the goals are checked on
// interleaved pairs: each iteration times a floor tick right before the tick
// measured, and the counters give the medians of both and of their ratio.
//
// When the back buffer is undefined after a swap, every frame must cover the
// whole view, and on a software renderer covering it with the kept picture
// costs more than clearing and swapping together. So those ticks are also
// paired with a second floor, the put-back floor: clear, one textured quad
// over the whole view (texel for pixel, unfiltered), swap. Its ratio
// (per_putback) tells how much of the tick is the refresh's own work.

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>

#include "bench/paired_times.h"
#include "bench/view/bench_drawing.h"
#include "model/drawing_tools.h"
#include "model/palette.h"
#include "tests/view/gl_test_window.h"
#include "view/scene_drawing.h"
#include "view/scene_refresh.h"

namespace {

void SwapAndFinish() {
    View().SwapBuffers();
    View().Finish();
}

void FloorTick(GlTestWindow& window) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window.SwapBuffers();
    window.Finish();
}

void PlainTick(const DrawingTools& tools) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawScene(tools.store(), tools.state());
    View().SwapBuffers();
    View().Finish();
}

// The put-back floor (see the top), drawn in the floor's window from a
// texture of the view's size.
class PutBackFloor {
public:
    PutBackFloor() {
        FloorView().MakeCurrent();
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, kTextureWidth, kTextureHeight, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kViewWidth, kViewHeight);
    }
    ~PutBackFloor() {
        FloorView().MakeCurrent();
        glDeleteTextures(1, &texture_);
    }
    PutBackFloor(const PutBackFloor&) = delete;
    PutBackFloor& operator=(const PutBackFloor&) = delete;

    void Tick() const {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glEnable(GL_TEXTURE_2D);
        const GLfloat s = static_cast<GLfloat>(kViewWidth) / kTextureWidth;
        const GLfloat t = static_cast<GLfloat>(kViewHeight) / kTextureHeight;
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(s, 0.0f);
        glVertex2f(1.0f, 0.0f);
        glTexCoord2f(s, t);
        glVertex2f(1.0f, 1.0f);
        glTexCoord2f(0.0f, t);
        glVertex2f(0.0f, 1.0f);
        glEnd();
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
        FloorView().SwapBuffers();
        FloorView().Finish();
    }

private:
    static constexpr GLsizei kTextureWidth = 1024;
    static constexpr GLsizei kTextureHeight = 512;
    static_assert(kViewWidth <= kTextureWidth && kViewHeight <= kTextureHeight);
    GLuint texture_ = 0;
};

// Both floors of one iteration, timed in the floor's window right before the
// tick measured; the put-back floor only where the back buffer is undefined
// after a swap.
class Floors {
public:
    explicit Floors(BackBufferAfterSwap afterSwap) {
        if (afterSwap == BackBufferAfterSwap::Undefined) putBack_ = std::make_unique<PutBackFloor>();
    }

    void TimeBefore() {
        FloorView().MakeCurrent();
        floor_ = Milliseconds([] { FloorTick(FloorView()); });
        if (putBack_) putBackFloor_ = Milliseconds([this] { putBack_->Tick(); });
        View().MakeCurrent();
    }

    void Add(double tick) {
        times_.Add("floor", floor_);
        if (putBack_) times_.Add("putback_floor", putBackFloor_);
        times_.Add("tick", tick);
    }

    void Report(benchmark::State& state) const {
        times_.ReportMedians(state);
        times_.ReportRatio(state, "tick", "floor", "ratio");
        times_.ReportRatio(state, "tick", "putback_floor", "per_putback");
    }

private:
    std::unique_ptr<PutBackFloor> putBack_;
    double floor_ = 0.0;
    double putBackFloor_ = 0.0;
    PairedTimes times_;
};

// Ticks until the refresh has kept its picture and shows the drawing.
void Settle(SceneRefresh& refresh, const DrawingTools& tools) {
    while (refresh.DrawFrame(tools)) SwapAndFinish();
}

// The swap mode a benchmark runs in, by its argument at `argument`.
BackBufferAfterSwap AfterSwapOf(const benchmark::State& state, int argument) {
    return state.range(argument) ? BackBufferAfterSwap::Kept : BackBufferAfterSwap::Undefined;
}

void BM_ClearAndSwapFloor(benchmark::State& state) {
    View().MakeCurrent();
    for (auto _ : state) FloorTick(View());
}

void BM_PlainTick(benchmark::State& state) {
    const DrawingTools& tools = SharedDrawing(static_cast<int>(state.range(0)));
    View().MakeCurrent();
    for (auto _ : state) PlainTick(tools);
}

void BM_PreviewMovedTick(benchmark::State& state) {
    // A drawing of its own: the pointer moves change it.
    const std::unique_ptr<DrawingTools> tools = MakeDrawing(static_cast<int>(state.range(0)));
    SceneRefresh refresh(AfterSwapOf(state, 1));
    View().MakeCurrent();
    Settle(refresh, *tools);
    bool out = false;
    Floors floors(AfterSwapOf(state, 1));
    for (auto _ : state) {
        floors.TimeBefore();
        out = !out;
        tools->PointerMovedTo(out ? At(0.75f, 0.6f) : At(0.6f, 0.55f));
        const double tick = Milliseconds([&] {
            if (!refresh.DrawFrame(*tools)) state.SkipWithError("a moved preview was not drawn");
            SwapAndFinish();
        });
        state.SetIterationTime(tick / 1000.0);
        floors.Add(tick);
    }
    floors.Report(state);
}

void BM_UnchangedTick(benchmark::State& state) {
    const DrawingTools& tools = SharedDrawing(static_cast<int>(state.range(0)));
    SceneRefresh refresh;
    View().MakeCurrent();
    Settle(refresh, tools);
    for (auto _ : state) {
        if (refresh.DrawFrame(tools)) state.SkipWithError("an unchanged picture was drawn again");
    }
}

// The kinds a commit benchmark commits, by its argument.
constexpr DrawMode kCommittedModes[] = {ModeLine, ModeRectangle, ModeLineLoop, ModeLineStrip, ModeCircle};

// Starts a shape of `mode` reaching across the view, its placement varied by
// `phase` (0 to 1), with the pointer somewhere along it; the right release at
// the returned point commits it.
Point StartShapeAcrossTheView(DrawingTools& tools, DrawMode mode, float phase) {
    tools.SelectMode(mode);
    tools.SelectColour(*kColours[static_cast<int>(phase * 60.0f) % 6]);
    const float y = 0.05f + 0.9f * phase;
    switch (mode) {
        case ModeLineLoop:
        case ModeLineStrip:
            for (const Point& p : {At(0.05f, y), At(0.3f, 1.0f - y), At(0.5f, y), At(0.7f, 1.0f - y)}) {
                tools.LeftReleaseAt(p);
            }
            tools.PointerMovedTo(At(0.8f, 0.5f));
            return At(0.95f, y);
        case ModeCircle:
            tools.LeftReleaseAt(At(0.3f + 0.4f * phase, 0.5f));
            tools.PointerMovedTo(At(0.5f + 0.4f * phase, 0.5f));
            return At(0.6f + 0.4f * phase, 0.5f);
        default:  // a line or rectangle corner to corner
            tools.LeftReleaseAt(At(0.05f, y));
            tools.PointerMovedTo(At(0.5f, 0.5f));
            return At(0.95f, 1.0f - y);
    }
}

// Each tick follows the commit of one shape of the kind reaching across the
// view, over and under the drawing's shapes, with the next one started.
void BM_CommitTick(benchmark::State& state) {
    const std::unique_ptr<DrawingTools> tools = MakeDrawing(static_cast<int>(state.range(0)));
    const DrawMode mode = kCommittedModes[state.range(1)];
    SceneRefresh refresh(AfterSwapOf(state, 2));
    float phase = 0.0f;
    Point end = StartShapeAcrossTheView(*tools, mode, phase);
    View().MakeCurrent();
    Settle(refresh, *tools);
    Floors floors(AfterSwapOf(state, 2));
    for (auto _ : state) {
        floors.TimeBefore();
        tools->RightReleaseAt(end);
        phase = phase < 0.95f ? phase + 0.0137f : 0.0f;
        end = StartShapeAcrossTheView(*tools, mode, phase);
        const double tick = Milliseconds([&] {
            if (!refresh.DrawFrame(*tools)) state.SkipWithError("a commit was not drawn");
            SwapAndFinish();
        });
        state.SetIterationTime(tick / 1000.0);
        floors.Add(tick);
    }
    floors.Report(state);
}

// Each tick follows an expose, told as the view tells it: where the swap
// keeps the back buffer only the swap is needed; elsewhere the kept picture
// is put back whole and the preview drawn over it.
void BM_ExposeTick(benchmark::State& state) {
    const DrawingTools& tools = SharedDrawing(static_cast<int>(state.range(0)));
    SceneRefresh refresh(AfterSwapOf(state, 1));
    View().MakeCurrent();
    Settle(refresh, tools);
    Floors floors(AfterSwapOf(state, 1));
    for (auto _ : state) {
        floors.TimeBefore();
        refresh.FrontBufferLost();
        const double tick = Milliseconds([&] {
            if (!refresh.DrawFrame(tools)) state.SkipWithError("an expose was not drawn");
            SwapAndFinish();
        });
        state.SetIterationTime(tick / 1000.0);
        floors.Add(tick);
    }
    floors.Report(state);
}

}  // namespace

BENCHMARK(BM_ClearAndSwapFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainTick)->Arg(50)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewMovedTick)
    ->ArgNames({"shapes", "backBufferKept"})
    ->ArgsProduct({{50, 1'000, 10'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_UnchangedTick)->Arg(50)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CommitTick)
    ->ArgNames({"shapes", "kind", "backBufferKept"})
    ->ArgsProduct({{50, 1'000, 10'000}, {0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_ExposeTick)
    ->ArgNames({"shapes", "backBufferKept"})
    ->ArgsProduct({{50, 1'000, 10'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
