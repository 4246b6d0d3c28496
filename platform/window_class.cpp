// Window classes for CreateEx: the name made from a class's values, and the
// backend's registration the first time those values are asked for.

#include <cstdio>
#include <set>
#include <string>

#include "platform/layer_internal.h"

const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    static std::set<std::string> registered;

    // The same values give the same class, as the class library does.
    char name[128];
    std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                  static_cast<void*>(background), static_cast<void*>(icon));
    auto [entry, isNew] = registered.insert(name);
    if (isNew) RegisterWindowClass(entry->c_str(), classStyle, cursor, background, icon);
    return entry->c_str();
}
