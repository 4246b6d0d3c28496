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

#include <cstdlib>

#include "app/scrivel_app.h"
#include "app/scrivel_dlg.h"
#include "bench/paired_times.h"
#include "bench/app/shapes_through_messages.h"
#include "platform/fltk/test_access.h"
#include "res/scrivel_resources.h"
#include "tests/app/gl_call_counts.h"

// After the program's headers: Xlib's macros clash with names in them.
#include <GL/gl.h>
#include <X11/Xlib.h>

CScrivelApp theApp;

namespace {

// Unmaps and maps a plain window on a connection of its own and returns the
// milliseconds from the map to its expose.
double PlainWindowRestore(Display* display, Window window) {
    XEvent event;
    XUnmapWindow(display, window);
    XSync(display, False);
    do XNextEvent(display, &event);
    while (event.type != UnmapNotify);
    return Milliseconds([&] {
        XMapWindow(display, window);
        XFlush(display);
        do XNextEvent(display, &event);
        while (event.type != Expose);
    });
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
        PairedTimes times;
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
            bool swapped = false;
            const double restore = Milliseconds([&] {
                XMapWindow(display, top);
                XFlush(display);
                swapped = platform_test::PumpUntil([&] { return gl_call_counts::Swaps() > swapsBefore; }, 60.0);
                glFinish();
            });
            if (!swapped) {
                state.SkipWithError("the restored dialog never swapped");
                break;
            }
            state.SetIterationTime(restore / 1000.0);
            times.Add("floor", floor);
            times.Add("restore", restore);
        }
        times.ReportMedians(state);
        times.ReportRatio(state, "restore", "floor", "ratio");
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
