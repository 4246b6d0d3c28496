// Resources looked up by number in the table the program registered:
// strings, dialog templates, icons (which WM_SETICON gives the X window); and
// what a missing one gives.

// gtest first: X11's macros (None, Bool) clash with names in its headers.
#include "tests/platform/display_test.h"

#include <algorithm>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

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
    EXPECT_TRUE(text.LoadString(kTestString));
    EXPECT_STREQ(text, kTestStringText);
    CString missing("kept");
    EXPECT_FALSE(missing.LoadString(5));
    EXPECT_STREQ(missing, "kept");
}

TEST_F(ResourcesTest, TemplatesAndIconsByNumber)
{
    const DialogTemplate* small = FindDialogTemplate(kSmallDialog);
    ASSERT_NE(small, nullptr);
    EXPECT_STREQ(small->caption, "Small dialog");
    EXPECT_EQ(FindDialogTemplate(kTestIcon), nullptr);  // an icon's number names no template

    const IconResource* icon = FindIconResource(kTestIcon);
    ASSERT_NE(icon, nullptr);
    std::vector<int> sizes;
    for (const IconImage& image : icon->images) sizes.push_back(image.size);
    EXPECT_EQ(sizes, (std::vector<int>{48, 32, 16}));
    EXPECT_EQ(FindIconResource(kSmallDialog), nullptr);
}

// Lookups are in the table registered last: another table replaces the
// first, whose resources are then not found.
TEST_F(ResourcesTest, LookupsAreInTheTableRegisteredLast)
{
    static const StringResource otherStrings[] = {{kTestString, "another text"}};
    static const ResourceTable other = {{}, otherStrings, {}, {}};
    AfxSetResourceTable(other);
    CString text;
    EXPECT_TRUE(text.LoadString(kTestString));
    const bool templateFound = FindDialogTemplate(kButtonsDialog) != nullptr;
    AfxSetResourceTable(TestResources());
    EXPECT_STREQ(text, "another text");
    EXPECT_FALSE(templateFound);
}

TEST_F(ResourcesTest, SetIconReachesTheXWindow)
{
    CWinApp app;
    HICON icon = app.LoadIcon(kTestIcon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(app.LoadIcon(kTestIcon), icon);  // a shared resource icon

    CDialog dialog(kButtonsDialog);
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

TEST_F(ResourcesTest, MissingIconIsNullAndSaidSo)
{
    CWinApp app;
    testing::internal::CaptureStderr();
    EXPECT_EQ(app.LoadIcon(999), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Resources: there is no icon 999"), std::string::npos);
}

}  // namespace
