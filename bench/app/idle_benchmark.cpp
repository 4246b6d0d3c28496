// How much of a core the program uses while nothing happens: the main dialog
// runs with 1,000 shapes of each kind on screen and its refresh timer ticking,
// and the process's CPU time is measured over ten seconds of its message loop.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdlib>

#include "app/scrivel_app.h"
#include "app/scrivel_dlg.h"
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

// Draws `count` shapes with each tool through the view's own mouse messages.
void DrawShapes(CScrivelDlg& dialog, int count) {
    CRect client;
    dialog.view.GetClientRect(&client);
    const int width = client.Width();
    const int height = client.Height();
    const int tools[] = {kLineButton, kRectangleButton, kCircleButton, kLineLoopButton,
                         kLineStripButton};
    for (const int tool : tools) {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(tool, BN_CLICKED), 0);
        for (int i = 0; i < count; ++i) {
            const int x = (i * 37) % width;
            const int y = (i * 53) % height;
            dialog.view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
            dialog.view.SendMessage(WM_RBUTTONUP, 0,
                                    MAKELPARAM((x + 29) % width, (y + 31) % height));
        }
    }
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

}  // namespace

BENCHMARK_MAIN();
