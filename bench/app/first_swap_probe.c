/* Preloaded into a program under measurement: at the program's first buffer
 * swap it writes the monotonic time (nanoseconds, as 8 bytes) to the file
 * descriptor named by FIRST_SWAP_FD and ends the process at once. */
#define _GNU_SOURCE
#include <GL/glx.h>
#include <dlfcn.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    void (*real_swap)(Display*, GLXDrawable) =
        (void (*)(Display*, GLXDrawable))dlsym(RTLD_NEXT, "glXSwapBuffers");
    if (real_swap) real_swap(display, drawable);
    glFinish();

    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t nanoseconds = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
    const char* fd_text = getenv("FIRST_SWAP_FD");
    if (fd_text) {
        ssize_t written = write(atoi(fd_text), &nanoseconds, sizeof nanoseconds);
        (void)written;
    }
    _exit(0);
}
