// Scrivel's own resources as the layer finds them once the program has
// registered them: the About box's version, the icon's sizes, and labels
// that fit their controls in the dialog font.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/afx.h"
#include "platform/fltk/test_access.h"
#include "res/resource_ids.h"
#include "res/scrivel_resources.h"

namespace {

// The About box names the version the project is built as (CMake's project
// VERSION, the one place it is written), to the minor number.
TEST(ScrivelResources, TheAboutBoxShowsTheProjectsVersion)
{
    const DialogTemplate* about = FindDialogTemplate(kAboutDialogTemplate);
    ASSERT_NE(about, nullptr);
    std::vector<std::string> texts;
    for (const DialogControl& control : about->controls) {
        if (control.kind == ControlKind::Text && control.text) texts.push_back(control.text);
    }
    const std::string expected = "Scrivel Version " SCRIVEL_PROJECT_VERSION_MAJOR_MINOR;
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end())
        << "the About box's texts: " << testing::PrintToString(texts);
}

TEST(ScrivelResources, TheIconComesAt48And32And16Pixels)
{
    const IconResource* icon = FindIconResource(kScrivelIcon);
    ASSERT_NE(icon, nullptr);
    std::vector<int> sizes;
    for (const IconImage& image : icon->images) sizes.push_back(image.size);
    EXPECT_EQ(sizes, (std::vector<int>{48, 32, 16}));
}

TEST(ScrivelResources, EveryLabelFitsItsControlOnOneLine)
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != '\0') << "this test needs an X display; run it with xvfb-run -a";
    ASSERT_EQ(platform_test::WaitForDisplay(10.0), "");
    const int baseX = platform_test::DialogBaseUnitX();
    for (const DialogTemplate& dialog : ScrivelResources().dialogs) {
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

}  // namespace
