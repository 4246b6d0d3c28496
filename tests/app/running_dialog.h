#pragma once

// Runs Scrivel's main dialog for a test and lets the test act from inside its
// message loop, as the program's own handlers do.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "app/scrivel_dlg.h"
#include "platform/fltk/test_access.h"

// Starts the main dialog, runs `body` once its message loop is idle, then
// closes the dialog. Fails the test plainly when there is no X display.
inline void WithMainDialog(const std::function<void(CScrivelDlg&)>& body) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != '\0')
        << "these tests need an X display; run them with xvfb-run -a";
    // A display still starting (or busy) may refuse a connection: wait until
    // it takes one, since the layer does not try again.
    const std::string refused = platform_test::WaitForDisplay(10.0);
    ASSERT_EQ(refused, "");
    CScrivelDlg dialog;
    platform_test::RunWhenIdle([&] {
        body(dialog);
        dialog.EndDialog(IDCANCEL);
    });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
}

// The shown window whose caption is `caption`, or nullptr.
inline CWnd* FindWindowCaptioned(const std::string& caption) {
    for (HWND handle : platform_test::Windows()) {
        if (platform_test::IsVisible(handle) && platform_test::Text(handle) == caption) {
            return platform_test::ObjectOf(handle);
        }
    }
    return nullptr;
}
