// Saving a large drawing against the floor of writing the same bytes, ready
// formatted, the same safe way (new file, sync, rename); and below, the
// emergency copy of a 10,000-shape drawing against its own floor. The save
// should stay within a small factor of the floor: the formatting must not
// dominate.
//
// The machine is shared and its load drifts, so the save and its floor are
// timed in interleaved pairs within one run, taking turns at going first; the
// counters give the medians of both and of their ratio, the headline figure.
//
// Files go to a fresh folder under $TMPDIR (or /tmp), removed at the end; the
// figures depend on that folder's file system, since fsync is part of both.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/export/output_folder.h"
#include "export/dxf_export.h"
#include "export/dxf_number.h"
#include "export/dxf_units.h"
#include "export/dxf_writer.h"
#include "export/emergency_copy.h"
#include "files/atomic_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 100'000;
constexpr int kRects = 10'000;
constexpr int kPolylines = 10'000;
constexpr int kVerticesPerPolyline = 20;
constexpr int kCircles = 10'000;

const PaletteColour* const kColours[] = {&Red, &Green, &Blue, &White, &Orange, &Yellow};

// 100,000 lines, 10,000 rectangles, 10,000 polylines of 20 vertices and
// 10,000 circles at random points of the unit square: about 20 MB of DXF.
const DrawingStore& LargeDrawing() {
    static const DrawingStore store = [] {
        std::mt19937 random(42);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        auto point = [&] { return Point{unit(random), unit(random), 1.0f, 0.0f}; };
        auto colour = [&] { return kColours[random() % 6]; };
        DrawingStore s;
        for (int i = 0; i < kLines; ++i) s.lines.push_back({point(), point(), colour()});
        for (int i = 0; i < kRects; ++i) s.rects.push_back({point(), point(), colour()});
        for (int i = 0; i < kPolylines; ++i) {
            PolylineShape polyline;
            polyline.vertices = std::make_unique<Point[]>(kVerticesPerPolyline);
            for (int v = 0; v < kVerticesPerPolyline; ++v) polyline.vertices[v] = point();
            polyline.vertexCount = kVerticesPerPolyline;
            polyline.colour = colour();
            polyline.closed = i % 2 == 0;
            s.polylines.push_back(std::move(polyline));
        }
        for (int i = 0; i < kCircles; ++i) s.circles.push_back({point(), colour(), unit(random) / 2});
        return s;
    }();
    return store;
}

double Median(std::vector<double> samples) {
    if (samples.empty()) return 0.0;
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

// Times `step` in milliseconds.
template <typename Step>
double Milliseconds(Step&& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Times `measured` and `floor` once per iteration, taking turns at going
// first; the iteration time is the measured step's. `between` runs after each
// pair, untimed. The counters give the medians of both and of their ratio.
template <typename Measured, typename Floor, typename Between = void (*)()>
void TimeInPairs(benchmark::State& state, Measured&& measured, Floor&& floor, const char* measuredCounter,
                 Between&& between = [] {}) {
    std::vector<double> measuredTimes, floors, ratios;
    bool measuredFirst = false;
    for (auto _ : state) {
        measuredFirst = !measuredFirst;
        double measuredMs = 0.0;
        double floorMs = 0.0;
        if (measuredFirst) {
            measuredMs = Milliseconds(measured);
            floorMs = Milliseconds(floor);
        } else {
            floorMs = Milliseconds(floor);
            measuredMs = Milliseconds(measured);
        }
        state.SetIterationTime(measuredMs / 1000.0);
        measuredTimes.push_back(measuredMs);
        floors.push_back(floorMs);
        ratios.push_back(measuredMs / floorMs);
        between();
    }
    state.counters[measuredCounter] = Median(measuredTimes);
    state.counters["floor_ms"] = Median(floors);
    state.counters["ratio"] = Median(ratios);
}

// Each iteration saves the drawing with ExportDxf and writes the floor, the
// same text already formatted, with WriteFileAtomically; the iteration time
// is the save's.
void BM_SaveLargeDrawingAgainstFloor(benchmark::State& state) {
    const DrawingStore& store = LargeDrawing();
    const std::string text = DxfTextOf(store);
    const std::string savePath = OutputFolder() + "/large.dxf";
    const std::string floorPath = OutputFolder() + "/ready.dxf";
    auto save = [&] {
        const ExportResult result = ExportDxf(savePath, store);
        if (!result.ok) state.SkipWithError(result.error.c_str());
    };
    auto floor = [&] {
        const std::string error = WriteFileAtomically(floorPath, text);
        if (!error.empty()) state.SkipWithError(error.c_str());
    };

    TimeInPairs(state, save, floor, "save_ms");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SaveLargeDrawingAgainstFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// A drawing of 10,000 shapes, as a long sitting makes one: 4,000 lines,
// 2,000 rectangles, 2,000 polylines of 5 vertices and 2,000 circles.
const DrawingStore& TenThousandShapes() {
    static const DrawingStore store = [] {
        std::mt19937 random(16);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        auto point = [&] { return Point{unit(random), unit(random), 1.0f, 0.0f}; };
        auto colour = [&] { return kColours[random() % 6]; };
        DrawingStore s;
        for (int i = 0; i < 4'000; ++i) s.lines.push_back({point(), point(), colour()});
        for (int i = 0; i < 2'000; ++i) s.rects.push_back({point(), point(), colour()});
        for (int i = 0; i < 2'000; ++i) {
            PolylineShape polyline;
            polyline.vertices = std::make_unique<Point[]>(5);
            for (int v = 0; v < 5; ++v) polyline.vertices[v] = point();
            polyline.vertexCount = 5;
            polyline.colour = colour();
            polyline.closed = i % 2 == 0;
            s.polylines.push_back(std::move(polyline));
        }
        for (int i = 0; i < 2'000; ++i) s.circles.push_back({point(), colour(), unit(random) / 2});
        return s;
    }();
    return store;
}

// The emergency copy the program writes as it is ended, against the floor of
// the same bytes, ready formatted, put in a new file with one write() (no
// sync, no naming step). Interleaved pairs, as above; the iteration time is
// the copy's, and the copies are removed between iterations, untimed.
void BM_EmergencyCopyOfTenThousandShapesAgainstFloor(benchmark::State& state) {
    const DrawingStore& store = TenThousandShapes();
    const std::string text = DxfTextOf(store);
    const std::string folder = OutputFolder() + "/state";
    const std::string floorPath = OutputFolder() + "/one-write.dxf";
    std::tm when{};
    when.tm_year = 126;
    when.tm_mday = 14;
    std::string copyPath;
    auto copy = [&] {
        const EmergencyCopyResult result = KeepEmergencyCopy(store, folder, when);
        if (!result.ok) state.SkipWithError(result.error.c_str());
        copyPath = result.path;
    };
    auto floor = [&] {
        const int fd = open(floorPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            state.SkipWithError("the floor's write failed");
        }
        if (fd >= 0) close(fd);
    };

    TimeInPairs(state, copy, floor, "copy_ms", [&] {
        std::remove(copyPath.c_str());
        std::remove(floorPath.c_str());
    });
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_EmergencyCopyOfTenThousandShapesAgainstFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// The formatting alone, in memory.
void BM_FormatLargeDrawing(benchmark::State& state) {
    const DrawingStore& store = LargeDrawing();
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string text = DxfTextOf(store);
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_FormatLargeDrawing)->Unit(benchmark::kMillisecond);

// One number, for comparison with printf("%.6f") and std::to_chars below.
std::vector<double> DrawingValues() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<double> values(4096);
    for (double& value : values) value = static_cast<double>(unit(random)) * kDxfScale;
    return values;
}

void BM_FormatSixDecimals(benchmark::State& state) {
    const std::vector<double> values = DrawingValues();
    char text[kMaxSixDecimalsLength];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatSixDecimals(values[i++ & 4095], text));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FormatSixDecimals);

void BM_PrintfSixDecimals(benchmark::State& state) {
    const std::vector<double> values = DrawingValues();
    char text[64];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.6f", values[i++ & 4095]));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PrintfSixDecimals);

void BM_ToCharsSixDecimals(benchmark::State& state) {
    const std::vector<double> values = DrawingValues();
    char text[64];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            std::to_chars(text, text + sizeof text, values[i++ & 4095], std::chars_format::fixed, 6).ptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ToCharsSixDecimals);

}  // namespace
