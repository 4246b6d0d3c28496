// Continuing a kept drawing of 20,000 shapes, from its file to the first full
// picture: reading the file strictly (which writes the shapes again to compare
// the bytes), taking the shapes into the drawing tools, and the first tick's
// full redraw, swapped and finished. It is held against the floor of reading
// the same file's bytes, timed in the same run, each iteration one pair; the
// strict reading alone is timed in the same iteration too. The counters give
// the medians and 90th percentiles of the paired ratios, and the medians of
// the times.
//
// The file goes to a fresh folder under $TMPDIR (or /tmp), removed at the end.
// Needs an X display (run under xvfb-run -a), e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/view/kept_drawing_restore_benchmark

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "bench/paired_times.h"
#include "bench/view/bench_drawing.h"
#include "export/dxf_reader.h"
#include "export/dxf_writer.h"
#include "files/atomic_file.h"
#include "files/file_system.h"
#include "view/scene_refresh.h"

namespace {

namespace fs = std::filesystem;

// The kept copy of a drawing of `perKind` shapes of each of four kinds, in a
// folder of its own that goes when the benchmark does.
class KeptCopy {
public:
    explicit KeptCopy(int perKind) {
        std::string pattern = (fs::temp_directory_path() / "scrivel-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("creating a folder for the kept copy");
            std::exit(1);
        }
        folder_ = pattern;
        path_ = JoinPath(folder_, "unsaved-bench.dxf");
        const std::string error = WriteFileAtomically(path_, DxfTextOf(SharedDrawing(perKind).store()));
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
    }
    ~KeptCopy() { fs::remove_all(folder_); }
    const std::string& path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

void BM_ContinueKeptDrawing(benchmark::State& state) {
    const KeptCopy copy(static_cast<int>(state.range(0)));
    SceneRefresh refresh(BackBufferAfterSwap::Kept);
    DrawingTools tools;
    PairedTimes times;
    for (auto _ : state) {
        times.Add("file_read_floor", Milliseconds([&] {
                      std::string bytes;
                      if (!ReadWholeFile(copy.path(), bytes)) state.SkipWithError("the copy could not be read");
                      benchmark::DoNotOptimize(bytes.data());
                  }));
        times.Add("strict_read", Milliseconds([&] {
                      const DxfReadResult read = ReadDxfFile(copy.path());
                      if (!read.ok) state.SkipWithError(read.error.c_str());
                  }));
        View().MakeCurrent();
        const double restore = Milliseconds([&] {
            DxfReadResult read = ReadDxfFile(copy.path());
            if (!read.ok) state.SkipWithError(read.error.c_str());
            tools.TakeDrawing(std::move(read.store));
            if (!refresh.DrawFrame(tools)) state.SkipWithError("the first picture was not drawn");
            View().SwapBuffers();
            View().Finish();
        });
        state.SetIterationTime(restore / 1000.0);
        times.Add("restore", restore);
    }
    times.ReportMedians(state);
    times.ReportRatio(state, "restore", "file_read_floor", "per_file_read");
    times.ReportRatio(state, "strict_read", "file_read_floor", "strict_read_per_file_read");
}

}  // namespace

// 5,000 of each kind: 20,000 shapes, about 5 MB of DXF.
BENCHMARK(BM_ContinueKeptDrawing)
    ->ArgName("per_kind")
    ->Arg(5'000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
