#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A window with an OpenGL context set up the way the drawing view sets up
// its own (double-buffered RGBA with the display's colour depth, at least 8
// bits a channel, 16-bit depth buffer, clear colour opaque black,
// clear depth 1, depth test GL_LEQUAL, viewport over the whole window, the unit
// square mapped onto it, modelview the identity and current), so that tests
// and benchmarks can draw as the view draws and read the frame back.
// On Linux an X window with a GLX context on the display named by $DISPLAY
// (gl_test_window_x11.cpp), on Windows a Win32 window with a WGL context
// (gl_test_window_win32.cpp). Throws std::runtime_error when no window or
// context can be had.

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// A frame read back from the back buffer. Rows run bottom-up, as in OpenGL:
// pixel (x, y) covers drawing points (x / width .. (x + 1) / width,
// y / height .. (y + 1) / height).
static_assert(sizeof(Rgb) == 3, "frames are read back as packed GL_RGB bytes");

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool operator==(const Frame&) const = default;
};

// A frame read back at 16 bits a channel, so that it holds every bit of any
// surface up to that depth (a deep-colour surface has 10 a channel): red,
// green and blue of each pixel, rows bottom-up as in Frame.
struct ExactFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> channels;
    bool operator==(const ExactFrame&) const = default;
};

// Where two frames differ, in words, for a failure message ("" when equal).
std::string DescribeDifference(const Frame& expected, const Frame& actual);
std::string DescribeDifference(const ExactFrame& expected, const ExactFrame& actual);

// What the window's configuration promises about the back buffer after a
// swap: nothing (whatever configuration comes first), or that it keeps the
// frame just shown (a configuration whose swap method copies).
enum class SwapMethod { Any, Copy };

class GlTestWindow {
public:
    GlTestWindow(int width, int height, SwapMethod swapMethod = SwapMethod::Any);
    // Whether this system offers a window configuration with that swap
    // method (Wine's WGL, say, has none whose swap copies).
    static bool Offers(SwapMethod swapMethod);
    ~GlTestWindow();
    GlTestWindow(const GlTestWindow&) = delete;
    GlTestWindow& operator=(const GlTestWindow&) = delete;

    // Resizes the window and sets viewport and projection for the new size,
    // as the view does on a size change; the back buffer has the new size
    // when this returns.
    void Resize(int width, int height);

    // The same, except that the back buffer may keep its old size until the
    // next swap, as Mesa's software renderer does after a window resize.
    void ResizeWindowOnly(int width, int height);

    // Sets only the viewport (from the bottom-left corner) and the unit-square
    // projection, leaving the window as it is.
    void SetViewport(int width, int height);

    void MakeCurrent();

    Frame ReadBackBuffer();
    ExactFrame ReadBackBufferExactly();
    void SwapBuffers();

    // Waits until OpenGL and the X server have done all that was asked.
    void Finish();

    int width() const { return width_; }
    int height() const { return height_; }

    // GL_RENDERER of the context, its depth-buffer bits, and the bits of its
    // red channel.
    std::string Renderer();
    int DepthBits();
    int RedBits();

private:
    // Clear values, depth test, viewport and projection, once the context
    // is current.
    void SetUpContext(int width, int height);

    struct Handles;
    std::unique_ptr<Handles> handles_;
    int width_ = 0;
    int height_ = 0;
};
