#pragma once

#include <memory>

#include "model/drawing_tools.h"
#include "platform/afx.h"

class SceneRefresh;

// The identifier of the view's refresh timer; the only one at which it draws.
inline constexpr UINT_PTR kRefreshTimerId = 1;

// What the view asks of its drawing surface: a double-buffered RGBA window
// surface with 32 colour bits and a 16-bit depth buffer.
extern const PIXELFORMATDESCRIPTOR kViewPixelFormat;

// The drawing area: a child window with its own OpenGL context that shows the
// unit square, owns the drawing (store and tool state) and redraws it on every
// refresh tick. Mouse releases over it feed the drawing tools.
class COpenGLControl : public CWnd {
public:
    COpenGLControl();
    ~COpenGLControl() override;

    // Whether the display offers a pixel format the view can draw with. Without
    // one the view could show nothing and would save every point as 0.
    static bool DisplayCanDraw();

    // Creates the window over `rect` (in the parent's client coordinates), sets
    // up its GL context and projection, and starts an empty drawing with no tool.
    // FALSE, with no window, when no usable GL context can be had.
    BOOL CreateView(const CRect& rect, CWnd* parent);

    void SelectMode(DrawMode mode);
    void SelectColour(const PaletteColour& colour);
    // The editing keys' steps (DrawingTools::Undo, Redo, DropLastVertex); the
    // next refresh tick shows the result.
    void Undo() { tools.Undo(); }
    void Redo() { tools.Redo(); }
    void DropLastVertex() { tools.DropLastVertex(); }

    // Shows the shapes of `store` (a kept drawing read back) in place of the
    // drawing, from the next tick on; see DrawingTools::TakeDrawing.
    void ContinueDrawing(DrawingStore&& store);

    const DrawingStore& store() const { return tools.store(); }
    const ToolState& toolState() const { return tools.state(); }

    // Window pixel (origin top-left, y down) to drawing point, through the
    // context's current matrices and viewport.
    static Point Unproject(int x, int y);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    bool SetUpContext();

    DrawingTools tools;
    // Behind a pointer, so that the dialog that holds the view needs no GL header.
    std::unique_ptr<SceneRefresh> refresh;
    HDC deviceContext = nullptr;
    HGLRC renderingContext = nullptr;
    // The client size the viewport was last set for.
    int viewWidth = 0;
    int viewHeight = 0;
};
