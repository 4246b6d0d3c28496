// Window classes and stock objects. A class only records what the window
// takes from it: the view's class asks for the black stock brush, which the
// layer gives its X window as background.

#include "platform/fltk/window_class.h"

#include <cstdio>
#include <map>
#include <string>

// Stock objects are fixed values that only need to be told apart.
struct HGDIOBJ__ {
    int kind;
};

namespace {

std::map<std::string, WindowClass> classes;
HGDIOBJ__ blackBrush{BLACK_BRUSH};

}  // namespace

HGDIOBJ GetStockObject(int object) { return object == BLACK_BRUSH ? &blackBrush : nullptr; }

const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    // The same values give the same class, as the class library does.
    char name[128];
    std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                  static_cast<void*>(background), static_cast<void*>(icon));
    auto [entry, inserted] = classes.try_emplace(name, WindowClass{background});
    (void)inserted;
    return entry->first.c_str();
}

const WindowClass* FindWindowClass(const char* name)
{
    if (!name) return nullptr;
    auto entry = classes.find(name);
    return entry == classes.end() ? nullptr : &entry->second;
}
