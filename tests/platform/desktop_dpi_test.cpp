// The DPI the layer lays its windows out for: the desktop's Xft.dpi from the
// X resources, else the screen's own DPI in the steps desktops offer (a
// quarter of 96 each), never below 96, and 96 where the screen's size makes
// no sense.

#include <gtest/gtest.h>

#include <string>

#include "platform/fltk/test_access.h"

namespace {

struct ResourcesCase {
    const char* name;
    // May be null, which must count as having no resources.
    const char* resources;  // RESOURCE_MANAGER's text
    int dpi;                // 0: no DPI in it
};

// GoogleTest finds this by the argument's type, so it has to stay in the type's namespace.
// Failures then show the case's name instead of its raw bytes.
void PrintTo(const ResourcesCase& c, std::ostream* out) { *out << c.name; }

class DpiFromResourcesTest : public testing::TestWithParam<ResourcesCase> {};

TEST_P(DpiFromResourcesTest, IsXftDpiWhenItIsASensibleNumber)
{
    EXPECT_EQ(platform_test::DpiFromResources(GetParam().resources), GetParam().dpi);
}

// The value has to be a number as a whole: "192dpi" gives 0, not 192, though a trailing blank is
// allowed. Fractions round to the nearest, 143.6 to 144. Zero, negative and huge values count as
// no DPI, as does a dpi entry under another program's name, while the loose binding "Xft*dpi" is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Resources, DpiFromResourcesTest,
    testing::Values(ResourcesCase{"AsXrdbWritesIt", "Xft.dpi:\t192\n", 192},
                    ResourcesCase{"AmongOthers", "Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
                    ResourcesCase{"WithoutNewline", "Xft.dpi: 120", 120},
                    ResourcesCase{"TrailingBlank", "Xft.dpi: 168 \n", 168},
                    ResourcesCase{"FractionRounded", "Xft.dpi:\t143.6\n", 144},
                    ResourcesCase{"LooseBinding", "Xft*dpi:\t192\n", 192},
                    ResourcesCase{"NoXftDpi", "Xcursor.size:\t48\n", 0},
                    ResourcesCase{"Empty", "", 0},
                    ResourcesCase{"NoResources", nullptr, 0},
                    ResourcesCase{"OtherProgramsDpi", "Emacs.dpi:\t192\n", 0},
                    ResourcesCase{"NotANumber", "Xft.dpi:\tlarge\n", 0},
                    ResourcesCase{"NumberAndText", "Xft.dpi:\t192dpi\n", 0},
                    ResourcesCase{"Zero", "Xft.dpi:\t0\n", 0},
                    ResourcesCase{"Negative", "Xft.dpi:\t-192\n", 0},
                    ResourcesCase{"Huge", "Xft.dpi:\t96000\n", 0}),
    [](const testing::TestParamInfo<ResourcesCase>& info) { return std::string(info.param.name); });

// Pixels and millimetres must measure the same side of the screen, since the DPI is their quotient
// times 25.4.
struct ScreenCase {
    const char* name;
    int pixels;
    int millimetres;
    int dpi;
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class DpiOfScreenTest : public testing::TestWithParam<ScreenCase> {};

TEST_P(DpiOfScreenTest, IsTheNearestStepNeverBelow96)
{
    EXPECT_EQ(platform_test::DpiOfScreen(GetParam().pixels, GetParam().millimetres), GetParam().dpi);
}

// Steps are 24 apart. Laptop142 has 1920 * 25.4 / 344 = 141.8, nearest to 144; Laptop101 has
// 100.9, which falls back to 96; Monitor4k has 283.5, which goes up to 288. LowDpiIs96 works out
// at 65 and is raised to the minimum. A width of 0 mm cannot be divided by, and 1 mm would give
// 32512, so both end at 96 instead of an extreme value.
INSTANTIATE_TEST_SUITE_P(
    Screens, DpiOfScreenTest,
    testing::Values(ScreenCase{"Exactly96", 1920, 508, 96},
                    ScreenCase{"XvfbsMadeUp100", 1280, 325, 96},  // Xvfb without -dpi
                    ScreenCase{"Laptop101", 1366, 344, 96},
                    ScreenCase{"Laptop142", 1920, 344, 144},
                    ScreenCase{"Xvfb144", 1280, 226, 144},  // Xvfb -dpi 144
                    ScreenCase{"Xvfb192", 2048, 271, 192},
                    ScreenCase{"Monitor4k", 3840, 344, 288},
                    ScreenCase{"LowDpiIs96", 1024, 400, 96},
                    ScreenCase{"NoSize", 1280, 0, 96},
                    ScreenCase{"OneMillimetre", 1280, 1, 96},
                    ScreenCase{"NoPixels", 0, 300, 96}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
