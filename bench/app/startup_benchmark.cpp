// Start-up time on the X display: from starting the process to its first
// buffer swap (Scrivel's first refresh tick), beside the same measure for a
// minimal FLTK program with a GL child window, the floor. A preloaded probe
// notes the time of the first swap and ends the process there.
//
// The machine is shared and its load drifts, so each iteration starts the
// floor and then Scrivel, and the counters give the medians of both and of
// their ratio.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Runs `program` with the probe preloaded and returns seconds from spawning to
// its first swap, or a negative value when it never swapped.
double SecondsToFirstSwap(const std::string& program) {
    int fds[2];
    if (pipe(fds) != 0) return -1.0;
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    environment.push_back("LD_PRELOAD=" FIRST_SWAP_PROBE);
    environment.push_back("FIRST_SWAP_FD=" + std::to_string(fds[1]));
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string programCopy = program;
    char* argv[] = {programCopy.data(), nullptr};

    const std::int64_t started = MonotonicNanoseconds();
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        close(fds[0]);
        close(fds[1]);
        return -1.0;
    }
    close(fds[1]);
    std::int64_t swapped = 0;
    const ssize_t got = read(fds[0], &swapped, sizeof swapped);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != static_cast<ssize_t>(sizeof swapped)) return -1.0;
    return static_cast<double>(swapped - started) / 1e9;
}

double Median(std::vector<double> samples) {
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

void StartUpAgainstTheFloor(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs an X display: run under xvfb-run");
        return;
    }
    std::vector<double> floors, scrivels, ratios;
    for (auto _ : state) {
        const double floor = SecondsToFirstSwap(STARTUP_FLOOR_PROGRAM);
        const double scrivel = SecondsToFirstSwap(SCRIVEL_PROGRAM);
        if (floor < 0 || scrivel < 0) {
            state.SkipWithError(floor < 0 ? "the floor program ended without swapping its buffers"
                                          : "Scrivel ended without swapping its buffers");
            return;
        }
        state.SetIterationTime(scrivel);
        floors.push_back(floor * 1e3);
        scrivels.push_back(scrivel * 1e3);
        ratios.push_back(scrivel / floor);
    }
    state.counters["floor_ms"] = Median(floors);
    state.counters["scrivel_ms"] = Median(scrivels);
    state.counters["ratio"] = Median(ratios);
}

BENCHMARK(StartUpAgainstTheFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
