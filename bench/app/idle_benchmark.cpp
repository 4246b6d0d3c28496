// How much of a core the program uses while nothing happens:
// - in this process, the main dialog runs with 1,000 shapes of each kind on
//   screen and its refresh timer ticking, and the process's CPU time is
//   measured over ten seconds of its message loop;
// - the real program (goal: under 1 % of a core) runs beside a floor program
//   that wakes as often and does nothing, and both are measured over the same
//   ten seconds, in every thread (the renderer's too).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/scrivel_app.h"
#include "app/scrivel_dlg.h"
#include "bench/app/shapes_through_messages.h"
#include "platform/fltk/test_access.h"
#include "res/resource_ids.h"
#include "res/scrivel_resources.h"

CScrivelApp theApp;

namespace {

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double WallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void IdleWithShapes(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs an X display: run under xvfb-run");
        return;
    }
    // The application's start-up does not run here: register its resources.
    AfxSetResourceTable(ScrivelResources());
    const int shapesPerKind = static_cast<int>(state.range(0));
    const double seconds = 10.0;
    for (auto _ : state) {
        double busy = 0.0;
        double elapsed = 0.0;
        CScrivelDlg dialog;
        platform_test::RunWhenIdle([&] {
            DrawShapes(dialog, shapesPerKind);
            platform_test::Pump(1.0);  // the new shapes reach the screen
            const double cpuBefore = ProcessCpuSeconds();
            const double wallBefore = WallSeconds();
            platform_test::Pump(seconds);
            busy = ProcessCpuSeconds() - cpuBefore;
            elapsed = WallSeconds() - wallBefore;
            dialog.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
        state.SetIterationTime(elapsed);
        state.counters["cpu_percent"] = 100.0 * busy / elapsed;
    }
}

BENCHMARK(IdleWithShapes)->Arg(1000)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

extern "C" char** environ;

pid_t Spawn(const char* program) {
    std::string copy = program;
    char* argv[] = {copy.data(), nullptr};
    pid_t child = 0;
    return posix_spawn(&child, program, nullptr, nullptr, argv, environ) == 0 ? child : 0;
}

// The CPU time of every thread of `process` so far, in seconds.
double ThreadsCpuSeconds(pid_t process) {
    const std::string tasks = "/proc/" + std::to_string(process) + "/task";
    double seconds = 0.0;
    DIR* folder = opendir(tasks.c_str());
    if (folder == nullptr) return -1.0;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        double nanoseconds = 0.0;
        if (schedstat >> nanoseconds) seconds += nanoseconds / 1e9;
    }
    closedir(folder);
    return seconds;
}

void StopAndReap(pid_t process) {
    if (process <= 0) return;
    kill(process, SIGKILL);
    int status = 0;
    waitpid(process, &status, 0);
}

void RealProgramIdle(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs an X display: run under xvfb-run");
        return;
    }
    const double seconds = 10.0;
    for (auto _ : state) {
        const pid_t scrivel = Spawn(SCRIVEL_PROGRAM);
        const pid_t floor = Spawn(IDLE_FLOOR_PROGRAM);
        if (scrivel <= 0 || floor <= 0) {
            StopAndReap(scrivel);
            StopAndReap(floor);
            state.SkipWithError("a program could not be started");
            return;
        }
        // Both start and show their windows first; the measurement is of
        // what follows, when nothing happens.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double scrivelBefore = ThreadsCpuSeconds(scrivel);
        const double floorBefore = ThreadsCpuSeconds(floor);
        const double wallBefore = WallSeconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const double scrivelBusy = ThreadsCpuSeconds(scrivel) - scrivelBefore;
        const double floorBusy = ThreadsCpuSeconds(floor) - floorBefore;
        const double elapsed = WallSeconds() - wallBefore;
        StopAndReap(scrivel);
        StopAndReap(floor);
        if (scrivelBefore < 0 || floorBefore < 0) {
            state.SkipWithError("a program ended while idle");
            return;
        }
        state.SetIterationTime(elapsed);
        state.counters["cpu_percent"] = 100.0 * scrivelBusy / elapsed;
        state.counters["floor_cpu_percent"] = 100.0 * floorBusy / elapsed;
        state.counters["ratio"] = scrivelBusy / floorBusy;
    }
}

BENCHMARK(RealProgramIdle)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
