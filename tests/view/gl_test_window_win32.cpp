// The test window on Windows: a borderless Win32 window with a WGL context.
// Under Wine the window's pixels never reach the X screen, so everything the
// tests check is read back from the context inside this process.
#include "tests/view/gl_test_window.h"

#include <windows.h>

#include <GL/gl.h>

#include <stdexcept>

struct GlTestWindow::Handles {
    HWND window = nullptr;
    HDC deviceContext = nullptr;
    HGLRC context = nullptr;
};

namespace {

// Names the step that failed and the system's error code for it.
[[noreturn]] void Fail(const std::string& what) {
    const DWORD error = GetLastError();
    throw std::runtime_error("GlTestWindow: " + what + " (system error " + std::to_string(error) + ")");
}

const wchar_t kClassName[] = L"ScrivelGlTestWindow";

// A class of its own with a device context of its own (CS_OWNDC), which a
// GL window keeps for the life of its context.
void RegisterWindowClass() {
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    if (!registered) Fail("RegisterClassW failed");
}

// A double-buffered RGBA pixel format for a window with at least 8 bits a
// colour channel and a depth buffer of exactly 16 bits if there is one (the
// view asks for 16; ChoosePixelFormat may prefer a deeper one), whose swap
// copies the back buffer if asked (PFD_SWAP_COPY).
int ChooseFormat(HDC deviceContext, SwapMethod swapMethod) {
    const int count = DescribePixelFormat(deviceContext, 1, sizeof(PIXELFORMATDESCRIPTOR), nullptr);
    const DWORD required = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    int chosen = 0;
    bool anyDoubleBuffered = false;
    for (int format = 1; format <= count; ++format) {
        PIXELFORMATDESCRIPTOR pfd{};
        DescribePixelFormat(deviceContext, format, sizeof pfd, &pfd);
        if ((pfd.dwFlags & required) != required || pfd.iPixelType != PFD_TYPE_RGBA ||
            pfd.cRedBits < 8 || pfd.cGreenBits < 8 || pfd.cBlueBits < 8 || pfd.cDepthBits == 0) {
            continue;
        }
        anyDoubleBuffered = true;
        if (swapMethod == SwapMethod::Copy && (pfd.dwFlags & PFD_SWAP_COPY) == 0) continue;
        if (chosen == 0) chosen = format;
        if (pfd.cDepthBits == 16) return format;
    }
    if (!anyDoubleBuffered) Fail("no double-buffered RGBA pixel format with a depth buffer");
    if (chosen == 0) Fail("no pixel format whose buffer swap copies (PFD_SWAP_COPY)");
    return chosen;
}

// The test window has no frame, so its size is its client area's.
void SetClientSize(HWND window, int width, int height) {
    if (!SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE)) {
        Fail("SetWindowPos failed");
    }
}

}  // namespace

GlTestWindow::GlTestWindow(int width, int height, SwapMethod swapMethod)
    : handles_(std::make_unique<Handles>()) {
    Handles& h = *handles_;
    RegisterWindowClass();
    // A popup has no frame, so its client area is the whole window.
    h.window = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"scene test", WS_POPUP | WS_VISIBLE, 0, 0, width,
                               height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (h.window == nullptr) Fail("CreateWindowExW failed");
    h.deviceContext = GetDC(h.window);

    const int format = ChooseFormat(h.deviceContext, swapMethod);
    PIXELFORMATDESCRIPTOR pfd{};
    DescribePixelFormat(h.deviceContext, format, sizeof pfd, &pfd);
    if (!SetPixelFormat(h.deviceContext, format, &pfd)) Fail("SetPixelFormat failed");
    h.context = wglCreateContext(h.deviceContext);
    if (h.context == nullptr) Fail("wglCreateContext failed");
    MakeCurrent();
    SetUpContext(width, height);
}

GlTestWindow::~GlTestWindow() {
    Handles& h = *handles_;
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(h.context);
    ReleaseDC(h.window, h.deviceContext);
    DestroyWindow(h.window);
}

void GlTestWindow::MakeCurrent() {
    if (!wglMakeCurrent(handles_->deviceContext, handles_->context)) Fail("wglMakeCurrent failed");
}

void GlTestWindow::Resize(int width, int height) {
    ResizeWindowOnly(width, height);
    // The renderer may learn the window's new size only at a buffer swap.
    SwapBuffers();
}

void GlTestWindow::ResizeWindowOnly(int width, int height) {
    SetClientSize(handles_->window, width, height);
    width_ = width;
    height_ = height;
    SetViewport(width, height);
}

void GlTestWindow::SwapBuffers() { ::SwapBuffers(handles_->deviceContext); }

void GlTestWindow::Finish() {
    glFinish();
    GdiFlush();
}
