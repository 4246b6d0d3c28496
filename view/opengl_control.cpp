#include "view/opengl_control.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <utility>

#include "view/scene_refresh.h"

const PIXELFORMATDESCRIPTOR kViewPixelFormat = {
    static_cast<WORD>(sizeof(PIXELFORMATDESCRIPTOR)),                 // nSize
    1,                                                                 // nVersion
    PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,        // dwFlags
    PFD_TYPE_RGBA,                                                     // iPixelType
    32,                                                                // cColorBits
    0, 0, 0, 0, 0, 0, 0, 0,  // red, green, blue and alpha bits and shifts
    0, 0, 0, 0, 0,           // accumulation bits
    16,                      // cDepthBits
    0,                       // cStencilBits
    0,                       // cAuxBuffers
    PFD_MAIN_PLANE,          // iLayerType
    0, 0, 0, 0,              // bReserved, dwLayerMask, dwVisibleMask, dwDamageMask
};

BEGIN_MESSAGE_MAP(COpenGLControl, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

// The window, its device context and its timer are gone with the dialog's
// window by now; the rendering context is ours to give back, unbound first.
COpenGLControl::COpenGLControl() : refresh(std::make_unique<SceneRefresh>()) {}

COpenGLControl::~COpenGLControl() {
    if (renderingContext != nullptr) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(renderingContext);
    }
}

bool COpenGLControl::DisplayCanDraw() {
    HDC screen = ::GetDC(nullptr);
    const bool found = screen != nullptr && ChoosePixelFormat(screen, &kViewPixelFormat) != 0;
    if (screen != nullptr) ::ReleaseDC(nullptr, screen);
    return found;
}

BOOL COpenGLControl::CreateView(const CRect& rect, CWnd* parent) {
    // No double-click style: a double click arrives as two releases.
    const char* className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_OWNDC, nullptr,
                                                reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)),
                                                nullptr);
    if (!CreateEx(0, className, "OpenGL", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                  rect, parent, 0)) {
        return FALSE;
    }
    tools.Reset();
    return TRUE;
}

void COpenGLControl::SelectMode(DrawMode mode) { tools.SelectMode(mode); }

void COpenGLControl::SelectColour(const PaletteColour& colour) { tools.SelectColour(colour); }

void COpenGLControl::ContinueDrawing(DrawingStore&& store) { tools.TakeDrawing(std::move(store)); }

int COpenGLControl::OnCreate(LPCREATESTRUCT createStruct) {
    if (CWnd::OnCreate(createStruct) == -1) return -1;
    // A window that cannot draw is not made: it would show nothing, and the
    // drawing tools would turn every click into the point (0, 0).
    return SetUpContext() ? 0 : -1;
}

// False when no pixel format, no context, or no current context can be had;
// the platform layer has said which and why.
bool COpenGLControl::SetUpContext() {
    deviceContext = ::GetDC(m_hWnd);
    const int format = ChoosePixelFormat(deviceContext, &kViewPixelFormat);
    if (format == 0 || !SetPixelFormat(deviceContext, format, &kViewPixelFormat)) return false;
    // A surface whose swap keeps the back buffer lets a tick redraw only what
    // the moving preview touched.
    PIXELFORMATDESCRIPTOR chosen{};
    if (DescribePixelFormat(deviceContext, format, sizeof chosen, &chosen) != 0) {
        refresh->SetBackBufferAfterSwap((chosen.dwFlags & PFD_SWAP_COPY) != 0
                                           ? BackBufferAfterSwap::Kept
                                           : BackBufferAfterSwap::Undefined);
    }
    renderingContext = wglCreateContext(deviceContext);
    if (renderingContext == nullptr || !wglMakeCurrent(deviceContext, renderingContext)) return false;

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    // Within one kind of shape every vertex lies at the same depth, so
    // less-or-equal lets each later primitive cover the earlier ones where
    // they overlap; the refresh gives each kind its own depth.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    return true;
}

void COpenGLControl::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (cx <= 0 || cy <= 0 || type == SIZE_MINIMIZED) return;
    // A restore after minimising, or any size message that leaves the size
    // as it was, leaves the buffers and the kept picture as they are.
    if (cx == viewWidth && cy == viewHeight) return;
    viewWidth = cx;
    viewHeight = cy;

    glViewport(0, 0, cx, cy);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, 1.0, 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The buffers now have another size: neither the kept picture nor the
    // depths beside it can be trusted.
    refresh->Invalidate();
}

// The picture comes only from the refresh tick; an expose only tells it that
// what was on screen is gone. An expose leaves the back buffer alone: where the
// swap keeps it, swapping again shows the picture; elsewhere the kept picture
// is put back.
void COpenGLControl::OnPaint() {
    ValidateRect(m_hWnd, nullptr);
    refresh->FrontBufferLost();
}

// Most ticks find nothing changed; those ask nothing of OpenGL (the viewport
// changes only in OnSize, which tells the refresh).
void COpenGLControl::OnTimer(UINT_PTR id) {
    if (id == kRefreshTimerId && !refresh->ShowsAlready(tools) && refresh->DrawFrame(tools)) {
        SwapBuffers(deviceContext);
    }
    CWnd::OnTimer(id);
}

Point COpenGLControl::Unproject(int x, int y) {
    glLoadIdentity();
    GLdouble modelview[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);

    // The window y counts up from the bottom edge: height - y, not height - 1 - y.
    GLdouble objectX = 0.0;
    GLdouble objectY = 0.0;
    GLdouble objectZ = 0.0;
    gluUnProject(static_cast<GLdouble>(x), static_cast<GLdouble>(viewport[3] - y), 0.0, modelview,
                 projection, viewport, &objectX, &objectY, &objectZ);
    return Point{static_cast<float>(objectX), static_cast<float>(objectY),
                 static_cast<float>(objectZ), 0.0f};
}

void COpenGLControl::OnMouseMove(UINT flags, CPoint point) {
    tools.PointerMovedTo(Unproject(point.x, point.y));
    CWnd::OnMouseMove(flags, point);
}

void COpenGLControl::OnLButtonUp(UINT flags, CPoint point) {
    tools.LeftReleaseAt(Unproject(point.x, point.y));
    CWnd::OnLButtonUp(flags, point);
}

void COpenGLControl::OnRButtonUp(UINT flags, CPoint point) {
    tools.RightReleaseAt(Unproject(point.x, point.y));
    CWnd::OnRButtonUp(flags, point);
}
