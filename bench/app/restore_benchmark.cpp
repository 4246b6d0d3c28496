// Restoring the minimised main dialog with 50, 1,000 and 10,000 shapes of each
// kind on screen, through the X events a window manager causes: its window is
// unmapped, then mapped again, and the time is taken from the map to the end
// of the view's next swap. The restore must not draw the drawing anew, so its
// time must not grow with the drawing; full_redraws counts the times it did.
//
// Paired in each iteration with its floor: the same unmap and map of a plain
// X window of the dialog's size, up to its expose (the window system's own
// part). The view draws only on its refresh tick, so a restore also waits up
// to one tick interval (10 ms) for it.
//
// This program's glClear and glXSwapBuffers count their calls before handing
// them on to the GL library's: only drawing the picture anew clears depth.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "app/scrivel_app.h"
#include "app/scrivel_dlg.h"
#include "bench/app/shapes_through_messages.h"
#include "platform/fltk/test_access.h"
#include "res/scrivel_resources.h"
#include "tests/app/gl_call_counts.h"

// After the program's headers: Xlib's macros clash with names in them.
#include <GL/gl.h>
#include <X11/Xlib.h>

CScrivelApp theApp;

namespace {

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

double Quantile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0.0;
    const auto at = samples.begin() + static_cast<std::ptrdiff_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

// Unmaps and maps a plain window on a connection of its own and returns the
// milliseconds from the map to its expose.
double PlainWindowRestore(Display* display, Window window) {
    XEvent event;
    XUnmapWindow(display, window);
    XSync(display, False);
    do XNextEvent(display, &event);
    while (event.type != UnmapNotify);
    const auto start = std::chrono::steady_clock::now();
    XMapWindow(display, window);
    XFlush(display);
    do XNextEvent(display, &event);
    while (event.type != Expose);
    return Milliseconds(start);
}

void RestoreMinimised(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs an X display: run under xvfb-run");
        return;
    }
    // The dialog runs without the application's start-up, which is where the
    // program registers its resources.
    AfxSetResourceTable(ScrivelResources());
    Display* floorDisplay = XOpenDisplay(nullptr);
    CScrivelDlg dialog;
    platform_test::RunWhenIdle([&] {
        DrawShapes(dialog, static_cast<int>(state.range(0)));
        auto* display = static_cast<Display*>(platform_test::NativeDisplay());
        const Window top = platform_test::NativeWindow(dialog.m_hWnd);
        CRect size;
        dialog.GetWindowRect(&size);
        const Window plain = XCreateSimpleWindow(floorDisplay, DefaultRootWindow(floorDisplay), 0, 0,
                                                 static_cast<unsigned>(size.Width()),
                                                 static_cast<unsigned>(size.Height()), 0, 0, 0);
        XSelectInput(floorDisplay, plain, ExposureMask | StructureNotifyMask);
        XMapWindow(floorDisplay, plain);
        XSync(floorDisplay, False);
        if (!gl_call_counts::PumpUntilSwapsSettle(120.0)) state.SkipWithError("the drawing never settled");
        std::vector<double> floors, restores, ratios;
        const int clearsBefore = gl_call_counts::DepthClears();
        for (auto _ : state) {
            const double floor = PlainWindowRestore(floorDisplay, plain);
            XUnmapWindow(display, top);
            XFlush(display);
            if (!platform_test::PumpUntil([&] { return dialog.IsIconic() != FALSE; }, 20.0)) {
                state.SkipWithError("the dialog was not minimised");
                break;
            }
            const int swapsBefore = gl_call_counts::Swaps();
            const auto start = std::chrono::steady_clock::now();
            XMapWindow(display, top);
            XFlush(display);
            if (!platform_test::PumpUntil([&] { return gl_call_counts::Swaps() > swapsBefore; }, 60.0)) {
                state.SkipWithError("the restored dialog never swapped");
                break;
            }
            glFinish();
            const double restore = Milliseconds(start);
            state.SetIterationTime(restore / 1000.0);
            floors.push_back(floor);
            restores.push_back(restore);
            ratios.push_back(restore / floor);
        }
        state.counters["floor_ms"] = Quantile(floors, 0.5);
        state.counters["restore_ms"] = Quantile(restores, 0.5);
        state.counters["ratio"] = Quantile(ratios, 0.5);
        state.counters["ratio_p90"] = Quantile(ratios, 0.9);
        state.counters["full_redraws"] = gl_call_counts::DepthClears() - clearsBefore;
        XDestroyWindow(floorDisplay, plain);
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    XCloseDisplay(floorDisplay);
}

BENCHMARK(RestoreMinimised)
    ->ArgName("shapes")
    ->Arg(50)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
