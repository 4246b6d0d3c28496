#pragma once

// Counts of GL calls this program made, for tests and benchmarks that must
// tell what the view did. Linking gl_call_counts.cpp into a program puts its
// glClear and glXSwapBuffers in front of the GL library's: they count each
// call, then hand it on. On Windows gl_call_counts_win32.cpp does the same
// for glClear and SwapBuffers, through the program's import table.

namespace gl_call_counts {

// Clears that included the depth buffer: only drawing the picture anew does.
int DepthClears();
int Swaps();

// Runs the program's message loop until the view has not swapped for several
// refresh intervals (its picture is settled: a tick in which nothing changed
// draws nothing); false when it does not settle within the deadline.
bool PumpUntilSwapsSettle(double deadlineSeconds);

// What PumpUntilSwapsSettle waits for, asked after each pass of the loop:
// true once the view has not swapped for ten passes in a row (a refresh tick
// runs in nearly every pass).
class SwapsSettled {
public:
    bool operator()() {
        quietPasses_ = Swaps() == seen_ ? quietPasses_ + 1 : 0;
        seen_ = Swaps();
        return quietPasses_ >= 10;
    }

private:
    int seen_ = -1;
    int quietPasses_ = 0;
};

}  // namespace gl_call_counts
