// The cost of a full redraw in a 566 x 450 view on Mesa's software renderer:
// what the view does when its picture must be drawn anew (a size change, a
// new drawing): clear, draw every committed shape kind by kind from the
// vertex arrays, keep the picture, draw the preview, swap. It is held
// against two floors timed in the same run, each iteration one pair:
// - the array floor: clear, the same vertices with the same primitives in one
//   glDrawArrays call per primitive type (GL_LINES, GL_QUADS, GL_LINE_LOOP,
//   GL_LINE_STRIP) in one colour, swap. The loops and strips of all shapes are
//   joined into one, so this floor also draws a segment from each shape to
//   the next one of its primitive type;
// - the clear-and-swap floor.
// The vertex-by-vertex drawing in immediate mode (the tests' reference
// drawing) is timed against the array floor as well.
// Every timed tick waits until the renderer and the X server are done. The
// counters give the medians and 90th percentiles of the paired ratios, and
// the medians of the times.

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "bench/paired_times.h"
#include "bench/view/bench_drawing.h"
#include "model/drawing_tools.h"
#include "model/palette.h"
#include "tests/view/gl_test_window.h"
#include "tests/view/reference_drawing.h"
#include "view/scene_drawing.h"
#include "view/scene_refresh.h"

namespace {

// The drawing's vertices (committed shapes and preview) by primitive type,
// for the array floor.
struct VerticesByPrimitive {
    std::map<GLenum, std::vector<OutlineVertex>> vertices;

    explicit VerticesByPrimitive(const DrawingTools& tools) {
        const DrawingStore& store = tools.store();
        auto add = [&](const OutlineShape& shape) {
            std::vector<OutlineVertex>& all = vertices[shape.primitive];
            all.insert(all.end(), shape.vertices.begin(), shape.vertices.end());
        };
        for (const ShapeKind kind : kShapeKinds) {
            for (std::int32_t i = 0; i < CountOf(store, kind); ++i) add(OutlineOf(store, kind, i));
        }
        if (const std::optional<OutlineShape> preview = PreviewOf(store, tools.state())) add(*preview);
    }
};

// The same segments with no join between shapes: every segment of the loops
// and strips as a pair of GL_LINES vertices, so one GL_LINES call and one
// GL_QUADS call draw exactly the picture's segments.
struct SegmentsByPrimitive {
    std::map<GLenum, std::vector<OutlineVertex>> vertices;

    explicit SegmentsByPrimitive(const DrawingTools& tools) {
        const DrawingStore& store = tools.store();
        auto add = [&](const OutlineShape& shape) {
            const std::vector<OutlineVertex>& v = shape.vertices;
            if (shape.primitive == GL_LINES || shape.primitive == GL_QUADS) {
                std::vector<OutlineVertex>& all = vertices[shape.primitive];
                all.insert(all.end(), v.begin(), v.end());
                return;
            }
            std::vector<OutlineVertex>& lines = vertices[GL_LINES];
            for (std::size_t i = 0; i + 1 < v.size(); ++i) lines.insert(lines.end(), {v[i], v[i + 1]});
            if (shape.primitive == GL_LINE_LOOP && v.size() > 1) lines.insert(lines.end(), {v.back(), v.front()});
        };
        for (const ShapeKind kind : kShapeKinds) {
            for (std::int32_t i = 0; i < CountOf(store, kind); ++i) add(OutlineOf(store, kind, i));
        }
        if (const std::optional<OutlineShape> preview = PreviewOf(store, tools.state())) add(*preview);
    }
};

// Medians of every time, and the median and 90th percentile of the redraw's
// ratio to each floor.
void Report(benchmark::State& state, const PairedTimes& times, std::initializer_list<const char*> floors) {
    times.ReportMedians(state);
    for (const char* floor : floors) times.ReportRatio(state, "redraw", floor, std::string("per_") + floor);
}

void SwapAndFinish(GlTestWindow& window) {
    window.SwapBuffers();
    window.Finish();
}

void ClearAndSwapFloor() {
    FloorView().MakeCurrent();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SwapAndFinish(FloorView());
}

template <typename Floor>
void ArrayFloor(const Floor& floor) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    UseOutlinePolygons();
    UseColour(&White);
    glEnableClientState(GL_VERTEX_ARRAY);
    for (const auto& [primitive, vertices] : floor.vertices) {
        glVertexPointer(2, GL_FLOAT, sizeof(OutlineVertex), vertices.data());
        glDrawArrays(primitive, 0, static_cast<GLsizei>(vertices.size()));
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    SwapAndFinish(FloorView());
}

// A full redraw as the view makes it after a size change or Invalidate.
void BM_FullRedraw(benchmark::State& state) {
    const DrawingTools& tools = SharedDrawing(static_cast<int>(state.range(0)));
    const VerticesByPrimitive floor(tools);
    const SegmentsByPrimitive segments(tools);
    SceneRefresh refresh(BackBufferAfterSwap::Kept);
    View().MakeCurrent();
    while (refresh.DrawFrame(tools)) SwapAndFinish(View());
    PairedTimes times;
    for (auto _ : state) {
        times.Add("clear_swap_floor", Milliseconds(ClearAndSwapFloor));
        FloorView().MakeCurrent();
        times.Add("array_floor", Milliseconds([&] { ArrayFloor(floor); }));
        times.Add("segment_floor", Milliseconds([&] { ArrayFloor(segments); }));
        View().MakeCurrent();
        refresh.Invalidate();
        const double tick = Milliseconds([&] {
            if (!refresh.DrawFrame(tools)) state.SkipWithError("a full redraw was not drawn");
            SwapAndFinish(View());
        });
        state.SetIterationTime(tick / 1000.0);
        times.Add("redraw", tick);
    }
    Report(state, times, {"clear_swap_floor", "array_floor", "segment_floor"});
}

// The same picture sent vertex by vertex in immediate mode, as the view drew
// it before the arrays.
void BM_VertexByVertexRedraw(benchmark::State& state) {
    const DrawingTools& tools = SharedDrawing(static_cast<int>(state.range(0)));
    const VerticesByPrimitive floor(tools);
    const SegmentsByPrimitive segments(tools);
    PairedTimes times;
    for (auto _ : state) {
        FloorView().MakeCurrent();
        times.Add("array_floor", Milliseconds([&] { ArrayFloor(floor); }));
        times.Add("segment_floor", Milliseconds([&] { ArrayFloor(segments); }));
        View().MakeCurrent();
        const double tick = Milliseconds([&] {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            DrawReferenceScene(tools.store(), tools.state());
            SwapAndFinish(View());
        });
        state.SetIterationTime(tick / 1000.0);
        times.Add("redraw", tick);
    }
    Report(state, times, {"array_floor", "segment_floor"});
}

}  // namespace

// Enough pairs at each size for a 90th percentile, in a run of minutes.
BENCHMARK(BM_FullRedraw)->ArgName("shapes")->Arg(50)->Iterations(200)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FullRedraw)->ArgName("shapes")->Arg(1'000)->Iterations(60)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FullRedraw)->ArgName("shapes")->Arg(10'000)->Iterations(20)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_VertexByVertexRedraw)->ArgName("shapes")->Arg(50)->Iterations(200)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_VertexByVertexRedraw)->ArgName("shapes")->Arg(1'000)->Iterations(30)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_VertexByVertexRedraw)->ArgName("shapes")->Arg(10'000)->Iterations(10)->Unit(benchmark::kMillisecond)->UseManualTime();
