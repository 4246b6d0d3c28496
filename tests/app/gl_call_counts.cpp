/*
 * Takes the place of two library functions by defining them with C linkage under the same names,
 * then passes each call to the real one. The counts only grow, so a caller compares readings taken
 * before and after.
 */
#include "tests/app/gl_call_counts.h"

#include "platform/fltk/test_access.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <dlfcn.h>

namespace {

int depthClears = 0;
int swaps = 0;

// RTLD_NEXT searches past this program's own definition, which would otherwise call itself without
// end.
template <typename Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" void glClear(GLbitfield mask) {
    static const auto real = Real<void (*)(GLbitfield)>("glClear");
    if (mask & GL_DEPTH_BUFFER_BIT) ++depthClears;
    real(mask);
}

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    static const auto real = Real<void (*)(Display*, GLXDrawable)>("glXSwapBuffers");
    ++swaps;
    real(display, drawable);
}

namespace gl_call_counts {

int DepthClears() { return depthClears; }
int Swaps() { return swaps; }

bool PumpUntilSwapsSettle(double deadlineSeconds) { return platform_test::PumpUntil(SwapsSettled(), deadlineSeconds); }

}  // namespace gl_call_counts
