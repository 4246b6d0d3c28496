// Resources looked up by number: strings, icon 128 (which WM_SETICON gives
// the X window), the About box's version; and what a missing one gives.

// gtest first: X11's macros (None, Bool) clash with names in its headers.
#include "tests/platform/display_test.h"

#include <algorithm>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

constexpr UINT kMainDialog = 102;
constexpr UINT kIcon = 128;

// Widths of the images in the window's _NET_WM_ICON property.
std::vector<long> IconSizesOf(CWnd& window)
{
    auto* display = static_cast<Display*>(platform_test::NativeDisplay());
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, platform_test::NativeWindow(window.m_hWnd),
                       XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 20, False, XA_CARDINAL, &type,
                       &format, &count, &remaining, &data);
    std::vector<long> sizes;
    const auto* values = reinterpret_cast<const long*>(data);
    for (unsigned long i = 0; i + 1 < count;) {
        sizes.push_back(values[i]);
        i += 2 + static_cast<unsigned long>(values[i] * values[i + 1]);
    }
    if (data) XFree(data);
    return sizes;
}

using ResourcesTest = DisplayTest;

TEST_F(ResourcesTest, StringsByNumber)
{
    CString text;
    EXPECT_TRUE(text.LoadString(101));
    EXPECT_STREQ(text, "&About Scrivel...");
    CString missing("kept");
    EXPECT_FALSE(missing.LoadString(5));
    EXPECT_STREQ(missing, "kept");
}

// The About box names the version the project is built as (CMake's project
// VERSION, the one place it is written), to the minor number.
TEST_F(ResourcesTest, TheAboutBoxShowsTheProjectsVersion)
{
    const DialogTemplate* about = FindDialogTemplate(100);
    ASSERT_NE(about, nullptr);
    std::vector<std::string> texts;
    for (const DialogControl& control : about->controls) {
        if (control.kind == ControlKind::Text && control.text) texts.push_back(control.text);
    }
    const std::string expected = "Scrivel Version " SCRIVEL_PROJECT_VERSION_MAJOR_MINOR;
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end())
        << "the About box's texts: " << testing::PrintToString(texts);
}

TEST_F(ResourcesTest, TheIconComesAt48And32And16Pixels)
{
    const IconResource* icon = FindIconResource(kIcon);
    ASSERT_NE(icon, nullptr);
    std::vector<int> sizes;
    for (const IconImage& image : icon->images) sizes.push_back(image.size);
    EXPECT_EQ(sizes, (std::vector<int>{48, 32, 16}));
}

TEST_F(ResourcesTest, SetIconReachesTheXWindow)
{
    CWinApp app;
    HICON icon = app.LoadIcon(kIcon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(app.LoadIcon(kIcon), icon);  // a shared resource icon

    CDialog dialog(kMainDialog);
    HICON firstPrevious = reinterpret_cast<HICON>(1), secondPrevious = nullptr;
    std::vector<long> sizes;
    platform_test::RunWhenIdle([&] {
        firstPrevious = dialog.SetIcon(icon, TRUE);
        secondPrevious = dialog.SetIcon(icon, TRUE);
        dialog.SetIcon(icon, FALSE);
        const std::vector<long> all = {48, 32, 16};
        platform_test::PumpUntil([&] { return IconSizesOf(dialog) == all; }, 10.0);
        sizes = IconSizesOf(dialog);
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(firstPrevious, nullptr);
    EXPECT_EQ(secondPrevious, icon);
    EXPECT_EQ(sizes, (std::vector<long>{48, 32, 16}));
}

TEST_F(ResourcesTest, EveryLabelFitsItsControlOnOneLine)
{
    const int baseX = platform_test::DialogBaseUnitX();
    for (const DialogTemplate& dialog : ApplicationResources().dialogs) {
        for (const DialogControl& control : dialog.controls) {
            if (!control.text) continue;
            // Buttons keep a little room for their frame.
            const int frame = control.kind == ControlKind::Text ? 0 : 8;
            const int room = (control.cx * baseX + 2) / 4 - frame;
            EXPECT_LE(platform_test::DialogTextWidth(control.text), room)
                << "\"" << control.text << "\" in dialog " << dialog.id;
        }
    }
}

TEST_F(ResourcesTest, MissingIconIsNullAndSaidSo)
{
    CWinApp app;
    testing::internal::CaptureStderr();
    EXPECT_EQ(app.LoadIcon(999), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Resources: there is no icon 999"), std::string::npos);
}

}  // namespace
