// The floor for start-up time: the least an FLTK program can do to show a
// window with a GL child window and swap its buffers once.
#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/Fl_Window.H>
#include <FL/gl.h>

namespace {

class SwapOnce : public Fl_Gl_Window {
public:
    using Fl_Gl_Window::Fl_Gl_Window;

    void draw() override {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        swap_buffers();
    }
};

}  // namespace

int main(int argc, char** argv) {
    Fl_Window window(675, 473, "Floor");
    SwapOnce view(99, 11, 566, 450);
    view.mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
    window.end();
    window.show(argc, argv);
    return Fl::run();
}
