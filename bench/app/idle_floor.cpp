// The floor for idle CPU use: an FLTK program with a window and a GL child
// window, like Scrivel's, whose 10 ms repeating timeout does nothing. What an
// idle program cannot avoid when it wakes a hundred times a second.
#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/Fl_Window.H>
#include <FL/gl.h>

namespace {

class ClearedView : public Fl_Gl_Window {
public:
    using Fl_Gl_Window::Fl_Gl_Window;

    void draw() override {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

void Tick(void*) { Fl::repeat_timeout(0.01, Tick); }

}  // namespace

int main(int argc, char** argv) {
    Fl_Window window(675, 473, "Idle floor");
    ClearedView view(99, 11, 566, 450);
    view.mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
    window.end();
    window.show(argc, argv);
    Fl::add_timeout(0.01, Tick);
    return Fl::run();
}
