// The test window on Linux: an X window with a GLX context.
#include "tests/view/gl_test_window.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <GL/glxext.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

struct GlTestWindow::Handles {
    Display* display = nullptr;
    Window window = 0;
    GLXContext context = nullptr;
    Colormap colormap = 0;
};

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("GlTestWindow: " + what);
}

int Attribute(Display* display, GLXFBConfig config, int attribute) {
    int value = 0;
    glXGetFBConfigAttrib(display, config, attribute, &value);
    return value;
}

// A double-buffered RGBA window configuration with at least 8 bits a colour
// channel (GLX offers the deepest first, so 10 on a deep-colour display) and
// a depth buffer of exactly 16 bits if there is one (the view asks for 16;
// the GLX chooser would prefer a deeper one), with a copying swap if asked.
GLXFBConfig ChooseConfig(Display* display, SwapMethod swapMethod) {
    const int wanted[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
                          GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True,
                          GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                          GLX_DEPTH_SIZE, 16, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), wanted, &count);
    if (configs == nullptr || count == 0) {
        Fail("no double-buffered RGBA configuration with a depth buffer on this display");
    }
    auto acceptable = [&](GLXFBConfig config) {
        return swapMethod == SwapMethod::Any ||
               Attribute(display, config, GLX_SWAP_METHOD_OML) == GLX_SWAP_COPY_OML;
    };
    GLXFBConfig chosen = nullptr;
    for (int i = 0; i < count; ++i) {
        if (!acceptable(configs[i])) continue;
        if (chosen == nullptr) chosen = configs[i];
        if (Attribute(display, configs[i], GLX_DEPTH_SIZE) == 16) {
            chosen = configs[i];
            break;
        }
    }
    XFree(configs);
    if (chosen == nullptr) Fail("no configuration whose buffer swap copies (GLX_OML_swap_method) on this display");
    return chosen;
}

// The virtual X server here now and then resets a new connection during its
// set-up (a few in a hundred when connections come quickly, more on a busy
// machine), so a failed open is tried again until a deadline.
Display* OpenDisplay() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        if (Display* display = XOpenDisplay(nullptr)) return display;
        if (std::chrono::steady_clock::now() >= deadline) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// One connection for every window of the process, open until it ends.
// Closing the last connection unloads the GL driver, and what the driver
// still holds could then no longer be told apart from leaks of our own.
Display* SharedDisplay() {
    static Display* const display = OpenDisplay();
    return display;
}

void WaitForMap(Display* display, Window window) {
    XEvent event;
    do {
        XWindowEvent(display, window, StructureNotifyMask, &event);
    } while (event.type != MapNotify);
}

}  // namespace

GlTestWindow::GlTestWindow(int width, int height, SwapMethod swapMethod)
    : handles_(std::make_unique<Handles>()) {
    Handles& h = *handles_;
    h.display = SharedDisplay();
    if (h.display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        Fail(std::string("cannot open the X display \"") + (name ? name : "") +
             "\"; run under xvfb-run -a or set DISPLAY");
    }
    const GLXFBConfig config = ChooseConfig(h.display, swapMethod);
    XVisualInfo* visual = glXGetVisualFromFBConfig(h.display, config);
    if (visual == nullptr) Fail("the chosen GLX configuration has no X visual");

    const Window root = RootWindow(h.display, visual->screen);
    h.colormap = XCreateColormap(h.display, root, visual->visual, AllocNone);
    XSetWindowAttributes attributes{};
    attributes.colormap = h.colormap;
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    attributes.event_mask = StructureNotifyMask;
    h.window = XCreateWindow(h.display, root, 0, 0, width, height, 0, visual->depth, InputOutput,
                             visual->visual, CWColormap | CWBackPixel | CWBorderPixel | CWEventMask,
                             &attributes);
    XFree(visual);
    XStoreName(h.display, h.window, "scene test");
    XMapWindow(h.display, h.window);
    WaitForMap(h.display, h.window);

    h.context = glXCreateNewContext(h.display, config, GLX_RGBA_TYPE, nullptr, True);
    if (h.context == nullptr) Fail("glXCreateNewContext failed");
    MakeCurrent();

    SetUpContext(width, height);
}

GlTestWindow::~GlTestWindow() {
    Handles& h = *handles_;
    glXMakeCurrent(h.display, None, nullptr);
    glXDestroyContext(h.display, h.context);
    XDestroyWindow(h.display, h.window);
    XFreeColormap(h.display, h.colormap);
    XSync(h.display, False);
}

void GlTestWindow::MakeCurrent() {
    if (!glXMakeCurrent(handles_->display, handles_->window, handles_->context)) {
        Fail("glXMakeCurrent failed");
    }
}

void GlTestWindow::Resize(int width, int height) {
    ResizeWindowOnly(width, height);
    // Mesa's software renderer learns the window's new size at a buffer swap.
    SwapBuffers();
}

void GlTestWindow::ResizeWindowOnly(int width, int height) {
    XResizeWindow(handles_->display, handles_->window, width, height);
    XSync(handles_->display, False);
    width_ = width;
    height_ = height;
    SetViewport(width, height);
}

void GlTestWindow::SwapBuffers() { glXSwapBuffers(handles_->display, handles_->window); }

void GlTestWindow::Finish() {
    glFinish();
    XSync(handles_->display, False);
}
