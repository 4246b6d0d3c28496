#pragma once

// Window classes registered with AfxRegisterWndClass.

#include "platform/afx.h"

struct WindowClass {
    UINT style;
    HCURSOR cursor;
    HBRUSH background;
    HICON icon;
};

// The registered class of that name, or nullptr.
const WindowClass* FindWindowClass(const char* name);
