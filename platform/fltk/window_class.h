#pragma once

// Window classes registered with AfxRegisterWndClass. Of what a class
// names, only its background brush changes how this layer shows a window.

#include "platform/afx.h"

struct WindowClass {
    HBRUSH background;
};

// The registered class of that name, or nullptr.
const WindowClass* FindWindowClass(const char* name);
