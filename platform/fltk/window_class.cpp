// Window classes and stock objects. A class only records what the window
// takes from it: the view's class asks for the black stock brush, which the
// layer gives its X window as background.

#include "platform/fltk/window_class.h"

#include <map>
#include <string>

#include "platform/layer_internal.h"

// Stock objects are fixed values that only need to be told apart.
struct HGDIOBJ__ {
    int kind;
};

namespace {

std::map<std::string, WindowClass> classes;
HGDIOBJ__ blackBrush{BLACK_BRUSH};

}  // namespace

HGDIOBJ GetStockObject(int object) { return object == BLACK_BRUSH ? &blackBrush : nullptr; }

void RegisterWindowClass(const char* name, UINT, HCURSOR, HBRUSH background, HICON)
{
    classes.try_emplace(name, WindowClass{background});
}

const WindowClass* FindWindowClass(const char* name)
{
    if (!name) return nullptr;
    auto entry = classes.find(name);
    return entry == classes.end() ? nullptr : &entry->second;
}
