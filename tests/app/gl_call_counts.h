#pragma once

// Counts of GL calls this program made, for tests and benchmarks that must
// tell what the view did. Linking gl_call_counts.cpp into a program puts its
// glClear and glXSwapBuffers in front of the GL library's: they count each
// call, then hand it on.

namespace gl_call_counts {

// Clears that included the depth buffer: only drawing the picture anew does.
int DepthClears();
int Swaps();

// Runs the program's message loop until the view has not swapped for several
// refresh intervals (its picture is settled: a tick in which nothing changed
// draws nothing); false when it does not settle within the deadline.
bool PumpUntilSwapsSettle(double deadlineSeconds);

}  // namespace gl_call_counts
