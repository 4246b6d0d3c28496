// What the test window does with the OpenGL context alone, the same on every
// window system: projection, reading frames back, describing differences.
#include "tests/view/gl_test_window.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <sstream>
#include <stdexcept>

// The constructor throws std::runtime_error when it finds no such configuration, and that becomes
// the answer; other failures, such as a display that cannot be opened, also give false. The probe
// makes its own context current and its destructor leaves none current, so after a true answer a
// caller with a window already open must call MakeCurrent on it before drawing again.
bool GlTestWindow::Offers(SwapMethod swapMethod) {
    try {
        GlTestWindow probe(4, 4, swapMethod);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

void GlTestWindow::SetUpContext(int width, int height) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // Shapes sent without a z all lie at the same depth, so equal depth has to pass: the one drawn
    // later covers the earlier. With GL_LESS the first would stay on top.
    glDepthFunc(GL_LEQUAL);
    width_ = width;
    height_ = height;
    SetViewport(width, height);
}

// Leaves width_ and height_ alone, so frames are still read at the window's size after a smaller
// viewport. Each matrix is reset first because gluOrtho2D multiplies into the current one, and
// modelview stays selected for later matrix calls.
void GlTestWindow::SetViewport(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, 1.0, 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

Frame GlTestWindow::ReadBackBuffer() {
    Frame frame;
    frame.width = width_;
    frame.height = height_;
    frame.pixels.resize(static_cast<std::size_t>(width_) * height_);
    glReadBuffer(GL_BACK);
    // Rows of 3-byte pixels must be packed. The default alignment of 4 would pad a 5-pixel row
    // from 15 bytes to 16, shifting the next rows and writing past the end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, frame.pixels.data());
    return frame;
}

ExactFrame GlTestWindow::ReadBackBufferExactly() {
    ExactFrame frame;
    frame.width = width_;
    frame.height = height_;
    frame.channels.resize(static_cast<std::size_t>(width_) * height_ * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_SHORT, frame.channels.data());
    return frame;
}

std::string GlTestWindow::Renderer() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer ? renderer : "";
}

int GlTestWindow::DepthBits() {
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    return bits;
}

int GlTestWindow::RedBits() {
    GLint bits = 0;
    glGetIntegerv(GL_RED_BITS, &bits);
    return bits;
}

std::string DescribeDifference(const ExactFrame& expected, const ExactFrame& actual) {
    std::ostringstream out;
    if (expected.width != actual.width || expected.height != actual.height) {
        out << "size " << actual.width << "x" << actual.height << ", expected " << expected.width
            << "x" << expected.height;
        return out.str();
    }
    int differing = 0;
    // Counts pixels, not channels: at width 4, pixel 6 starts at channel 18 and is reported as (2,
    // 1).
    for (std::size_t pixel = 0; pixel * 3 < expected.channels.size(); ++pixel) {
        const std::uint16_t* want = &expected.channels[pixel * 3];
        const std::uint16_t* got = &actual.channels[pixel * 3];
        if (want[0] == got[0] && want[1] == got[1] && want[2] == got[2]) continue;
        if (differing == 0) {
            out << "first at (" << pixel % expected.width << ", " << pixel / expected.width << "): (" << got[0]
                << ", " << got[1] << ", " << got[2] << "), expected (" << want[0] << ", " << want[1] << ", "
                << want[2] << ") of 65535";
        }
        ++differing;
    }
    if (differing > 0) out << "; " << differing << " pixels differ";
    return out.str();
}

std::string DescribeDifference(const Frame& expected, const Frame& actual) {
    std::ostringstream out;
    if (expected.width != actual.width || expected.height != actual.height) {
        out << "size " << actual.width << "x" << actual.height << ", expected " << expected.width
            << "x" << expected.height;
        return out.str();
    }
    int differing = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const Rgb want = expected.At(x, y);
            const Rgb got = actual.At(x, y);
            if (want == got) continue;
            if (differing == 0) {
                // The casts make the stream print numbers; a uint8_t would come out as a
                // character.
                out << "first at (" << x << ", " << y << "): (" << int(got.red) << ", "
                    << int(got.green) << ", " << int(got.blue) << "), expected (" << int(want.red)
                    << ", " << int(want.green) << ", " << int(want.blue) << ")";
            }
            ++differing;
        }
    }
    if (differing > 0) out << "; " << differing << " pixels differ";
    return out.str();
}
