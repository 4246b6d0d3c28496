// Pixel formats and rendering contexts over GLX. A pixel format is a GLX
// visual, named by its visual id; setting it on a window makes the window's
// X window with that visual. Contexts are GLX contexts drawing into the
// window's own X window.

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <GL/glx.h>
#include <GL/glxext.h>

#include <FL/Fl.H>
#include <FL/x.H>

#include "platform/fltk/internal.h"

struct HGLRC__ {
    GLXContext context;
    VisualID visual;
};

namespace {

// Every context made, until wglDeleteContext: like the platform's, a context
// a program never deletes lasts as long as the process.
std::vector<std::unique_ptr<HGLRC__>> contexts;

// What is current, so that a window's destruction can unbind it first.
HDC currentDc = nullptr;
HGLRC currentContext = nullptr;

struct VisualTraits {
    bool usable = false;
    int colourBits = 0;
    int depthBits = 0;
    int extras = 0;  // stencil, accumulation, auxiliary and multisample bits nobody asked for
    bool defaultDepth = false;
    bool slow = false;      // the driver marks the configuration as slow
    bool swapCopies = false;  // a swap copies the back buffer and leaves it as it was
};

// Frame-buffer configurations as GLX lists them, by the visual behind each.
// The list GLX returns is freed with the object.
struct VisualConfigs {
    std::unique_ptr<GLXFBConfig, int (*)(void*)> list{nullptr, XFree};
    std::map<VisualID, GLXFBConfig> byVisual;

    VisualConfigs(GLXFBConfig* configs, int count) : list(configs, XFree)
    {
        for (int i = 0; i < count; ++i) {
            int id = 0;
            if (glXGetFBConfigAttrib(fl_display, configs[i], GLX_VISUAL_ID, &id) == 0 && id != 0) {
                byVisual.emplace(static_cast<VisualID>(id), configs[i]);
            }
        }
    }
};

// The configurations of the screen's visuals that can draw what `wanted`
// asks for with nothing short of it: every visual with a shortfall scores
// worse than any of these, so when there are some, the best is among them.
// GLX filters in one call; reading each attribute of every configuration
// ourselves costs a search among hundreds per read in Mesa, which made
// choosing a pixel format a noticeable part of start-up.
VisualConfigs ConfigsWithoutShortfall(const PIXELFORMATDESCRIPTOR& wanted)
{
    const int attributes[] = {
        GLX_X_RENDERABLE, True,
        GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
        GLX_RENDER_TYPE, GLX_RGBA_BIT,
        GLX_DOUBLEBUFFER, (wanted.dwFlags & PFD_DOUBLEBUFFER) ? True : False,
        GLX_LEVEL, 0,
        GLX_BUFFER_SIZE, wanted.cColorBits,
        GLX_DEPTH_SIZE, wanted.cDepthBits,
        None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(fl_display, fl_screen, attributes, &count);
    return VisualConfigs(configs, count);
}

// Every configuration of the screen that has a visual.
VisualConfigs AllConfigs()
{
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(fl_display, fl_screen, &count);
    return VisualConfigs(configs, count);
}

int ConfigAttribute(GLXFBConfig config, int attribute)
{
    int value = 0;
    if (glXGetFBConfigAttrib(fl_display, config, attribute, &value) != 0) return 0;
    return value;
}

// The formats ChoosePixelFormat chose, by what was asked. The display's
// visuals do not change while it is open, so a program that asks on the
// screen first (can it draw at all?) and then for its window chooses once.
struct Choice {
    PIXELFORMATDESCRIPTOR wanted;
    int format;
};
std::vector<Choice> choices;

// What ChoosePixelFormat learnt of the swaps of the formats it chose, so that
// describing a chosen format does not read every configuration again.
std::map<VisualID, bool> chosenSwapCopies;

// Whether a swap on surfaces of this visual copies the back buffer to the
// screen and leaves the back buffer as it was.
bool SwapCopies(VisualID visual)
{
    if (const auto known = chosenSwapCopies.find(visual); known != chosenSwapCopies.end()) return known->second;
    const VisualConfigs configs = AllConfigs();
    const auto found = configs.byVisual.find(visual);
    return found != configs.byVisual.end() &&
           ConfigAttribute(found->second, GLX_SWAP_METHOD_OML) == GLX_SWAP_COPY_OML;
}

int Attribute(XVisualInfo& visual, int attribute)
{
    int value = 0;
    if (glXGetConfig(fl_display, &visual, attribute, &value) != 0) return 0;
    return value;
}

VisualTraits Traits(const XVisualInfo& visual, GLXFBConfig config, const PIXELFORMATDESCRIPTOR& wanted)
{
    VisualTraits traits;
    if (!(ConfigAttribute(config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) || ConfigAttribute(config, GLX_LEVEL) != 0) {
        return traits;
    }
    if (!(ConfigAttribute(config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) ||
        (visual.c_class != TrueColor && visual.c_class != DirectColor)) {
        return traits;
    }
    if (bool(wanted.dwFlags & PFD_DOUBLEBUFFER) != bool(ConfigAttribute(config, GLX_DOUBLEBUFFER))) return traits;
    traits.usable = true;
    traits.colourBits = ConfigAttribute(config, GLX_BUFFER_SIZE);
    traits.depthBits = ConfigAttribute(config, GLX_DEPTH_SIZE);
    const int stencil = ConfigAttribute(config, GLX_STENCIL_SIZE);
    const int accum = ConfigAttribute(config, GLX_ACCUM_RED_SIZE) + ConfigAttribute(config, GLX_ACCUM_GREEN_SIZE) +
                      ConfigAttribute(config, GLX_ACCUM_BLUE_SIZE) + ConfigAttribute(config, GLX_ACCUM_ALPHA_SIZE);
    const int aux = ConfigAttribute(config, GLX_AUX_BUFFERS);
    const int samples = ConfigAttribute(config, GLX_SAMPLES);
    traits.extras = (wanted.cStencilBits ? 0 : stencil) + (wanted.cAccumBits ? 0 : accum) +
                    (wanted.cAuxBuffers ? 0 : aux) + samples;
    traits.defaultDepth = visual.depth == DefaultDepth(fl_display, fl_screen);
    traits.slow = ConfigAttribute(config, GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG;
    traits.swapCopies = ConfigAttribute(config, GLX_SWAP_METHOD_OML) == GLX_SWAP_COPY_OML;
    return traits;
}

// Lower is better: first what falls short of the request, then the visual
// depth that suits the dialog it lives in, then unrequested extras, then a
// configuration the driver calls slow, then the distance from the request.
// Among visuals equal in all that, one whose swap keeps the back buffer wins:
// it lets a program redraw only what changed.
struct Score {
    int colourShortfall, depthShortfall, otherDepth, extras, slow, distance, swapDoesNotCopy;
    auto operator<=>(const Score&) const = default;
};

Score ScoreOf(const VisualTraits& traits, const PIXELFORMATDESCRIPTOR& wanted)
{
    const int colourShortfall = std::max(0, wanted.cColorBits - traits.colourBits);
    const int depthShortfall = std::max(0, wanted.cDepthBits - traits.depthBits);
    const int distance = std::abs(traits.colourBits - wanted.cColorBits) + std::abs(traits.depthBits - wanted.cDepthBits);
    return Score{colourShortfall, depthShortfall, traits.defaultDepth ? 0 : 1, traits.extras,
                 traits.slow ? 1 : 0,   distance,       traits.swapCopies ? 0 : 1};
}

bool FindVisual(VisualID id, XVisualInfo& out)
{
    XVisualInfo pattern{};
    pattern.visualid = id;
    pattern.screen = fl_screen;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(fl_display, VisualIDMask | VisualScreenMask, &pattern, &count);
    if (!found) return false;
    out = found[0];
    XFree(found);
    return true;
}

bool IsWindowDc(HDC dc) { return dc && IsLiveWindow(dc->window) && &dc->window->dc == dc; }

// The screen's device context: a program asks it whether the display can
// draw a pixel format at all before it makes any window.
HDC__ screenDc;

bool IsScreenDc(HDC dc) { return dc == &screenDc; }

const char* DisplayName() { return DisplayString(fl_display); }

const char* VisualClassName(int visualClass)
{
    switch (visualClass) {
    case StaticGray: return "StaticGray";
    case GrayScale: return "GrayScale";
    case StaticColor: return "StaticColor";
    case PseudoColor: return "PseudoColor";
    case TrueColor: return "TrueColor";
    case DirectColor: return "DirectColor";
    default: return "unknown";
    }
}

// "24-bit TrueColor": the screen's default visual, since OpenGL needs a
// colour visual deep enough for it.
std::string ScreenDescription()
{
    return std::to_string(DefaultDepth(fl_display, fl_screen)) + "-bit " +
           VisualClassName(DefaultVisual(fl_display, fl_screen)->c_class);
}

}  // namespace

HDC GetDC(HWND window)
{
    if (!window) return EnsureDisplay() ? &screenDc : nullptr;
    if (!IsLiveWindow(window)) {
        ReportError("GDI", "GetDC: the window does not exist");
        return nullptr;
    }
    return &window->dc;
}

int ReleaseDC(HWND window, HDC dc)
{
    if (IsScreenDc(dc) || (IsWindowDc(dc) && dc->window == window)) return 1;
    ReportError("GDI", "ReleaseDC: not a device context of that window, nor the screen's");
    return 0;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor)
{
    if (!(IsWindowDc(dc) || IsScreenDc(dc)) || !descriptor) {
        ReportError("GLX", "ChoosePixelFormat: needs a window's or the screen's device context and a descriptor");
        return 0;
    }
    if (descriptor->iPixelType != PFD_TYPE_RGBA) {
        ReportError("GLX", "ChoosePixelFormat: only RGBA pixel formats are offered (iPixelType %d asked for)",
                    descriptor->iPixelType);
        return 0;
    }
    if (!EnsureDisplay()) return 0;
    int glxErrorBase = 0, glxEventBase = 0;
    if (!glXQueryExtension(fl_display, &glxErrorBase, &glxEventBase)) {
        ReportError("GLX",
                    "ChoosePixelFormat: the X display \"%s\" (its screen is %s) has no GLX extension, so "
                    "OpenGL cannot draw on it; use an X server with GLX and a 24-bit screen",
                    DisplayName(), ScreenDescription().c_str());
        return 0;
    }
    for (const Choice& choice : choices) {
        if (std::memcmp(&choice.wanted, descriptor, sizeof *descriptor) == 0) return choice.format;
    }
    XVisualInfo pattern{};
    pattern.screen = fl_screen;
    int count = 0;
    XVisualInfo* visuals = XGetVisualInfo(fl_display, VisualScreenMask, &pattern, &count);
    VisualConfigs configs = ConfigsWithoutShortfall(*descriptor);
    if (configs.byVisual.empty()) configs = AllConfigs();
    const std::map<VisualID, GLXFBConfig>& configsByVisual = configs.byVisual;
    int best = -1;
    Score bestScore{};
    bool bestSwapCopies = false;
    for (int i = 0; i < count; ++i) {
        const auto config = configsByVisual.find(visuals[i].visualid);
        if (config == configsByVisual.end()) continue;  // no OpenGL on this visual
        const VisualTraits traits = Traits(visuals[i], config->second, *descriptor);
        if (!traits.usable) continue;
        const Score score = ScoreOf(traits, *descriptor);
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
            bestSwapCopies = traits.swapCopies;
        }
    }
    const int format = best >= 0 ? static_cast<int>(visuals[best].visualid) : 0;
    if (format) {
        chosenSwapCopies[static_cast<VisualID>(format)] = bestSwapCopies;
        choices.push_back(Choice{*descriptor, format});
    }
    if (visuals) XFree(visuals);
    if (!format) {
        ReportError("GLX",
                    "ChoosePixelFormat: no visual of the X display \"%s\" (its screen is %s) can draw RGBA %s "
                    "with OpenGL",
                    DisplayName(), ScreenDescription().c_str(),
                    descriptor->dwFlags & PFD_DOUBLEBUFFER ? "double-buffered" : "single-buffered");
    }
    return format;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*)
{
    if (!IsWindowDc(dc) || format <= 0) {
        ReportError("GLX", "SetPixelFormat: needs a window's device context and a format from ChoosePixelFormat");
        return FALSE;
    }
    if (dc->pixelFormat == format) return TRUE;
    if (dc->pixelFormat != 0) {
        ReportError("GLX", "SetPixelFormat: the window has pixel format 0x%x already; a window takes one format only",
                    dc->pixelFormat);
        return FALSE;
    }
    XVisualInfo visual;
    if (!FindVisual(static_cast<VisualID>(format), visual) || !Attribute(visual, GLX_USE_GL)) {
        ReportError("GLX", "SetPixelFormat: 0x%x is not an OpenGL visual of this display", format);
        return FALSE;
    }
    dc->visual = visual;
    dc->colormap = XCreateColormap(fl_display, RootWindow(fl_display, fl_screen), visual.visual, AllocNone);
    dc->pixelFormat = format;
    // An X window cannot change its visual: one made already is made again.
    Fl_Window* native = dc->window->widget ? dc->window->widget->as_window() : nullptr;
    if (native && native->shown()) native->hide();
    NativeWindowOf(dc->window, true);
    return TRUE;
}

int DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* descriptor)
{
    if (!IsWindowDc(dc) || !EnsureDisplay()) {
        ReportError("GLX", "DescribePixelFormat: needs a window's device context");
        return 0;
    }
    XVisualInfo visual;
    if (format <= 0 || !FindVisual(static_cast<VisualID>(format), visual) || !Attribute(visual, GLX_USE_GL) ||
        !Attribute(visual, GLX_RGBA)) {
        ReportError("GLX", "DescribePixelFormat: 0x%x is not an RGBA OpenGL visual of this display", format);
        return 0;
    }
    if (descriptor && size >= sizeof(PIXELFORMATDESCRIPTOR)) {
        PIXELFORMATDESCRIPTOR described{};
        described.nSize = sizeof(PIXELFORMATDESCRIPTOR);
        described.nVersion = 1;
        described.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
        if (Attribute(visual, GLX_DOUBLEBUFFER)) described.dwFlags |= PFD_DOUBLEBUFFER;
        if (SwapCopies(visual.visualid)) described.dwFlags |= PFD_SWAP_COPY;
        described.iPixelType = PFD_TYPE_RGBA;
        described.cColorBits = static_cast<BYTE>(Attribute(visual, GLX_BUFFER_SIZE));
        described.cRedBits = static_cast<BYTE>(Attribute(visual, GLX_RED_SIZE));
        described.cGreenBits = static_cast<BYTE>(Attribute(visual, GLX_GREEN_SIZE));
        described.cBlueBits = static_cast<BYTE>(Attribute(visual, GLX_BLUE_SIZE));
        described.cAlphaBits = static_cast<BYTE>(Attribute(visual, GLX_ALPHA_SIZE));
        described.cDepthBits = static_cast<BYTE>(Attribute(visual, GLX_DEPTH_SIZE));
        described.cStencilBits = static_cast<BYTE>(Attribute(visual, GLX_STENCIL_SIZE));
        described.cAuxBuffers = static_cast<BYTE>(Attribute(visual, GLX_AUX_BUFFERS));
        described.iLayerType = PFD_MAIN_PLANE;
        *descriptor = described;
    }
    // The number of formats there are, as the platform's call answers.
    int count = 0;
    XVisualInfo pattern{};
    pattern.screen = fl_screen;
    XVisualInfo* visuals = XGetVisualInfo(fl_display, VisualScreenMask, &pattern, &count);
    if (visuals) XFree(visuals);
    return count;
}

HGLRC wglCreateContext(HDC dc)
{
    if (!IsWindowDc(dc)) {
        ReportError("GLX", "wglCreateContext: needs a window's device context");
        return nullptr;
    }
    if (!dc->pixelFormat) {
        ReportError("GLX", "wglCreateContext: the window has no pixel format; call SetPixelFormat first");
        return nullptr;
    }
    GLXContext context = glXCreateContext(fl_display, &dc->visual, nullptr, True);
    if (!context) {
        ReportError("GLX", "wglCreateContext: the X display \"%s\" made no OpenGL context for visual 0x%x",
                    DisplayName(), dc->pixelFormat);
        return nullptr;
    }
    contexts.push_back(std::make_unique<HGLRC__>(HGLRC__{context, static_cast<VisualID>(dc->pixelFormat)}));
    return contexts.back().get();
}

BOOL wglMakeCurrent(HDC dc, HGLRC context)
{
    if (!EnsureDisplay()) return FALSE;
    if (!context) {
        glXMakeCurrent(fl_display, None, nullptr);
        currentDc = nullptr;
        currentContext = nullptr;
        return TRUE;
    }
    if (!IsWindowDc(dc)) {
        ReportError("GLX", "wglMakeCurrent: needs a window's device context");
        return FALSE;
    }
    if (context->visual != static_cast<VisualID>(dc->pixelFormat)) {
        ReportError("GLX", "wglMakeCurrent: the context was made for another pixel format than the window's");
        return FALSE;
    }
    const Window drawable = NativeWindowOf(dc->window, true);
    if (!drawable) {
        ReportError("GLX", "wglMakeCurrent: the window has no X window yet; it is made when the window is shown");
        return FALSE;
    }
    if (!glXMakeCurrent(fl_display, drawable, context->context)) {
        ReportError("GLX", "wglMakeCurrent: the X display \"%s\" could not make the context current",
                    DisplayName());
        return FALSE;
    }
    currentDc = dc;
    currentContext = context;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context)
{
    const auto found = std::find_if(contexts.begin(), contexts.end(), [&](const auto& c) { return c.get() == context; });
    if (found == contexts.end()) {
        ReportError("GLX", "wglDeleteContext: no such context (deleted already?)");
        return FALSE;
    }
    if (context == currentContext) wglMakeCurrent(nullptr, nullptr);
    glXDestroyContext(fl_display, context->context);
    contexts.erase(found);
    return TRUE;
}

BOOL SwapBuffers(HDC dc)
{
    if (!IsWindowDc(dc)) {
        ReportError("GLX", "SwapBuffers: needs a window's device context");
        return FALSE;
    }
    const Window drawable = NativeWindowOf(dc->window, false);
    if (!drawable) return FALSE;
    glXSwapBuffers(fl_display, drawable);
    return TRUE;
}

void ReleaseWindowDrawable(HWND window)
{
    // The context itself lives on; it only must not stay bound to an X
    // window that is about to go.
    if (currentDc == &window->dc) wglMakeCurrent(nullptr, nullptr);
    if (window->dc.colormap) {
        XFreeColormap(fl_display, window->dc.colormap);
        window->dc.colormap = 0;
    }
}
