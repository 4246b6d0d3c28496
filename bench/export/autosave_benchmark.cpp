// The recovery copy, paired in the same run with its floors:
//
// - The copy of a drawing of 1,000 and of 20,000 shapes, from the moment the
//   drawing's thread hands the writer the newest shape to the moment the new
//   copy is in place and synced with its name, against writing the same bytes, ready formatted, the
//   same safe way (WriteFileAtomically). The ratio is what following the
//   drawing, formatting and the hand-over cost beyond the disk.
// - The tick that starts a copy (Autosave::Follow with one new shape, and
//   with a whole 20,000-shape drawing at once, as after a restore), against
//   a plain tick (Follow with nothing new). The absolute times show that the
//   drawing's thread never waits for the disk.
//
// Pairs are timed in turns, each going first in every other iteration; the
// counters give the medians and the 90th percentiles of the ratios. Files go
// to a fresh folder under $TMPDIR (or /tmp), removed at the end.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "bench/export/output_folder.h"
#include "bench/paired_times.h"
#include "export/autosave.h"
#include "export/dxf_writer.h"
#include "files/atomic_file.h"

namespace {

using namespace std::chrono_literals;

const PaletteColour* const kColours[] = {&Red, &Green, &Blue, &White, &Orange, &Yellow};

// Shapes of every kind in turn at random points of the unit square, each
// counted as committed; polylines have 5 vertices.
class RandomDrawing {
public:
    explicit RandomDrawing(int shapes) {
        for (int i = 0; i < shapes; ++i) CommitOne();
    }
    void CommitOne() {
        auto point = [&] { return Point{unit_(random_), unit_(random_), 1.0f, 0.0f}; };
        const PaletteColour* colour = kColours[random_() % 6];
        switch (store_.generation.commits % 4) {
            case 0: store_.lines.push_back({point(), point(), colour}); break;
            case 1: store_.rects.push_back({point(), point(), colour}); break;
            case 2: {
                PolylineShape polyline;
                polyline.vertices = std::make_unique<Point[]>(5);
                for (int v = 0; v < 5; ++v) polyline.vertices[v] = point();
                polyline.vertexCount = 5;
                polyline.colour = colour;
                polyline.closed = random_() % 2 == 0;
                store_.polylines.push_back(std::move(polyline));
                break;
            }
            default: store_.circles.push_back({point(), colour, unit_(random_) / 2}); break;
        }
        ++store_.generation.commits;
    }
    const DrawingStore& store() const { return store_; }
    // The state of a drawing never saved.
    CommitGeneration neverSaved() const { return {store_.generation.drawing, 0}; }

private:
    std::mt19937 random_{42};
    std::uniform_real_distribution<float> unit_{0.0f, 1.0f};
    DrawingStore store_;
};

// Until `autosave` has put a copy in place after the `before`th; false
// after 30 s.
bool WaitForCopy(const Autosave& autosave, std::uint64_t before) {
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (autosave.copiesWritten() == before) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

// The writer starts at once: no quiet time, so each new shape is written.
constexpr AutosaveTiming kAtOnce{0ms, 0ms};

void BM_RecoveryCopyAgainstWritingTheBytes(benchmark::State& state) {
    RandomDrawing drawing(static_cast<int>(state.range(0)));
    Autosave autosave(OutputFolder() + "/state", kAtOnce);
    const std::string floorPath = OutputFolder() + "/ready.dxf";
    PairedTimes times;
    bool copyFirst = false;
    for (auto _ : state) {
        state.PauseTiming();
        drawing.CommitOne();
        const std::string text = DxfTextOf(drawing.store());
        const std::uint64_t before = autosave.copiesWritten();
        state.ResumeTiming();
        auto copy = [&] {
            autosave.Follow(drawing.store(), drawing.neverSaved());
            if (!WaitForCopy(autosave, before)) state.SkipWithError("no recovery copy was written");
        };
        auto floor = [&] {
            const std::string error = WriteFileAtomically(floorPath, text);
            if (!error.empty()) state.SkipWithError(error.c_str());
        };
        copyFirst = !copyFirst;
        TimeInTurns(times, copyFirst, "copy", copy, "floor", floor);
    }
    times.ReportMedians(state);
    times.ReportRatio(state, "copy", "floor", "ratio");
}
BENCHMARK(BM_RecoveryCopyAgainstWritingTheBytes)->Arg(1'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The dialog's tick that hands the writer one new shape of a 20,000-shape
// drawing (range 1), or a whole 20,000-shape drawing at once (range 20,000),
// against a plain tick: Follow on a writer that has seen everything already
// (it waits an hour before writing, so it never does). Between iterations,
// untimed, the write the tick started is waited for.
void BM_TickThatStartsACopyAgainstAPlainTick(benchmark::State& state) {
    const int handedOver = static_cast<int>(state.range(0));
    RandomDrawing drawing(20'000 - 1);
    Autosave seenAll(OutputFolder() + "/plain", AutosaveTiming{1h, 1h});
    std::unique_ptr<Autosave> autosave;
    PairedTimes times;
    bool startingFirst = false;
    for (auto _ : state) {
        state.PauseTiming();
        if (!autosave || handedOver > 1) {
            autosave.reset();
            autosave = std::make_unique<Autosave>(OutputFolder() + "/ticks", kAtOnce);
            if (handedOver == 1) autosave->Follow(drawing.store(), drawing.neverSaved());
        }
        drawing.CommitOne();
        seenAll.Follow(drawing.store(), drawing.neverSaved());
        const std::uint64_t before = autosave->copiesWritten();
        state.ResumeTiming();
        auto starting = [&] { autosave->Follow(drawing.store(), drawing.neverSaved()); };
        auto plain = [&] { seenAll.Follow(drawing.store(), drawing.neverSaved()); };
        startingFirst = !startingFirst;
        TimeInTurns(times, startingFirst, "starting_tick", starting, "plain_tick", plain);
        state.PauseTiming();
        if (!WaitForCopy(*autosave, before)) state.SkipWithError("no recovery copy was written");
        state.ResumeTiming();
    }
    times.ReportMedians(state);
    times.ReportRatio(state, "starting_tick", "plain_tick", "ratio");
}
// A fixed count: each tick takes microseconds, the write waited for after it
// tens of milliseconds, which a minimum time of timed ticks would multiply.
BENCHMARK(BM_TickThatStartsACopyAgainstAPlainTick)->Arg(1)->Arg(20'000)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
