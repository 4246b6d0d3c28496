#pragma once

// Counts of GL calls this program made, for tests and benchmarks that must
// tell what the view did. Linking gl_call_counts.cpp into a program puts its
// glClear and glXSwapBuffers in front of the GL library's: they count each
// call, then hand it on.

namespace gl_call_counts {

// Clears that included the depth buffer: only drawing the picture anew does.
int DepthClears();
int Swaps();

}  // namespace gl_call_counts
