// Scrivel on X screens of 96, 144 and 192 dpi, each an X server of the
// test's own. The desktop's scale is its Xft.dpi resource (what KDE and
// GNOME on X11 set: 192 at 200 %), else the screen's own DPI; the main
// dialog, its buttons and drawing area, the About box with its icon and the
// help box grow with it, from the layout at 96 dpi. Points are fractions of
// the drawing area, so clicks at the same places in it save the same file
// at every scale.

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "res/resource_ids.h"
#include "tests/e2e/expected_dxf.h"
#include "tests/e2e/private_x_server.h"
#include "tests/e2e/scrivel_session.h"

namespace e2e {
namespace {

// Large enough for the main dialog at 200 %.
const std::vector<std::string> kScreen = {"-screen", "0", "2048x1536x24"};

// Sets the display's X resources, as a desktop does with xrdb when its
// session starts: the text of the root window's RESOURCE_MANAGER property,
// which programs read when they connect. The server runs with -noreset, so
// the property outlives this connection.
void SetResources(const std::string& display, const std::string& resources) {
    Display* connection = XOpenDisplay(display.c_str());
    ASSERT_NE(connection, nullptr) << "cannot open " << display;
    XChangeProperty(connection, DefaultRootWindow(connection), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
    XSync(connection, False);
    XCloseDisplay(connection);
}

struct Scale {
    const char* name;
    std::vector<std::string> serverOptions;  // besides the screen's size
    const char* resources;                   // the X resources; nullptr for none
    int dpi;                                 // what the program lays itself out for
};

void PrintTo(const Scale& scale, std::ostream* out) { *out << scale.name; }

// An X server of the test's own with the scale's screen and resources, the
// test's display while it lasts.
class ScaledDisplay {
public:
    explicit ScaledDisplay(const Scale& scale) : server_(Options(scale)), display_(server_.name()) {
        if (scale.resources) SetResources(server_.name(), scale.resources);
    }

private:
    static std::vector<std::string> Options(const Scale& scale) {
        std::vector<std::string> options = kScreen;
        options.insert(options.end(), scale.serverOptions.begin(), scale.serverOptions.end());
        return options;
    }
    PrivateXServer server_;
    UseDisplay display_;
};

// The width of the icon the About box shows: the columns left of its text
// in which something other than the dialog's background is drawn.
int AboutIconWidth(XSession& x, XWindow about, const ScrivelSession& scrivel, int dpi) {
    const Screenshot shot = x.Capture(about);
    const ScreenRect window = x.Geometry(about);
    const ScreenRect dialog = scrivel.mainRect();
    // The About box's controls in the main dialog's units, placed at its corner.
    const ScreenRect icon = scrivel.DialogUnitsOnScreen(11, 17, 20, 20);
    const ScreenRect text = scrivel.DialogUnitsOnScreen(40, 10, 119, 8);
    const int left = icon.x - dialog.x, top = icon.y - dialog.y, right = text.x - dialog.x;
    const int bottom = std::min(shot.height, top + 2 * MulDiv(32, dpi, 96));
    const Rgb background = shot.At(1, shot.height - 2);
    int first = -1, last = -1;
    for (int column = left; column < right && column < window.width; ++column) {
        for (int row = top; row < bottom; ++row) {
            if (shot.At(column, row) != background) {
                if (first < 0) first = column;
                last = column;
                break;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

struct Measured {
    ScreenRect main;
    ScreenRect view;
    int baseX = 0;
    int baseY = 0;
    ScreenRect about;
    int aboutIcon = 0;
    ScreenRect help;
};

Measured Measure(ScrivelSession& scrivel, int dpi) {
    XSession& x = scrivel.x();
    Measured measured;
    measured.main = scrivel.mainRect();
    measured.view = scrivel.viewRect();
    measured.baseX = scrivel.baseUnitX();
    measured.baseY = scrivel.baseUnitY();

    scrivel.ChooseFromWindowMenu("a");  // "&About Scrivel..."
    const XWindow about = scrivel.WaitForDialog("About Scrivel");
    measured.about = x.Geometry(about);
    // The icon is drawn a moment after the box shows.
    WaitUntil([&] { return (measured.aboutIcon = AboutIconWidth(x, about, scrivel, dpi)) > 0; }, kWindowTimeout);
    scrivel.KeyIn(about, "Escape");
    EXPECT_TRUE(x.WaitForGone(about, kWindowTimeout));

    scrivel.KeyIn(scrivel.mainWindow(), "F1");
    const XWindow help = scrivel.WaitForDialog("Scrivel");
    measured.help = x.Geometry(help);
    scrivel.KeyIn(help, "Return");
    EXPECT_TRUE(x.WaitForGone(help, kWindowTimeout));
    return measured;
}

// Draws a line with the Line tool from the drawing area's top-left pixel to
// pixel (x, y) and saves it through the desktop's chooser; the file's bytes.
std::string DrawAndSave(ScrivelSession& scrivel, int x, int y, const std::string& path) {
    scrivel.ClickButton(kLineButton);
    scrivel.ClickInView(0, 0, 1);
    scrivel.ClickInView(x, y, 3);
    scrivel.EnterPath(scrivel.PressSave(), path);
    EXPECT_TRUE(WaitUntil([&] { return !ReadFile(path).empty(); }, kWindowTimeout)) << "nothing was saved at " << path;
    return ReadFile(path);
}

// What the program does at 96 dpi, on a screen that says it has 96 dpi: the
// sizes, and the file of a line to the drawing area's bottom-right pixel.
struct Reference {
    Measured measured;
    std::string saved;
};

const Reference& At96Dpi() {
    static const std::unique_ptr<Reference> reference = [] {
        auto made = std::make_unique<Reference>();
        const ScaledDisplay display(Scale{"Screen96", {"-dpi", "96"}, nullptr, 96});
        TempFolder folder;
        ScrivelSession scrivel;
        made->measured = Measure(scrivel, 96);
        const ScreenRect view = made->measured.view;
        made->saved = DrawAndSave(scrivel, view.width - 1, view.height - 1, folder / "at96.dxf");
        EXPECT_EQ(made->saved, ExpectedDxf({{DrawingPointOfPixel(0, 0, view.width, view.height),
                                             DrawingPointOfPixel(view.width - 1, view.height - 1, view.width,
                                                                 view.height),
                                             2, 7}}));
        EXPECT_EQ(scrivel.Close(), std::optional<int>(0));
        return made;
    }();
    return *reference;
}

// The pixel at the same fraction of `size` pixels as `pixel` is of
// `referenceSize`, when there is one.
std::optional<int> SamePlace(int pixel, int referenceSize, int size) {
    const long long scaled = static_cast<long long>(pixel) * size;
    if (scaled % referenceSize != 0) return std::nullopt;
    return static_cast<int>(scaled / referenceSize);
}

class HighDpiTest : public testing::TestWithParam<Scale> {};

TEST_P(HighDpiTest, TheDialogsGrowWithTheDesktopsScaleAndSaveTheSameFile) {
    const Reference& reference = At96Dpi();
    const Measured& at96 = reference.measured;
    const int dpi = GetParam().dpi;
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };

    const ScaledDisplay display(GetParam());
    TempFolder folder;
    // The session finds the controls where the dialog laid out at 96 dpi,
    // scaled to `dpi`, has them, and fails when the dialog is of another
    // size.
    ScrivelSession scrivel(FileChooser::Desktop, {}, BuiltProgram(), {}, nullptr, dpi);
    const Measured measured = Measure(scrivel, dpi);

    EXPECT_EQ(measured.baseX, at96.baseX);
    EXPECT_EQ(measured.baseY, at96.baseY);
    EXPECT_EQ(measured.main.width, scaled(at96.main.width));
    EXPECT_EQ(measured.main.height, scaled(at96.main.height));
    // Converted corner by corner, so within the pixel either corner rounds by.
    EXPECT_NEAR(measured.view.width, at96.view.width * dpi / 96.0, 1.0);
    EXPECT_NEAR(measured.view.height, at96.view.height * dpi / 96.0, 1.0);
    EXPECT_EQ(measured.about.width, scaled(at96.about.width));
    EXPECT_EQ(measured.about.height, scaled(at96.about.height));
    // Made from the icon's nearest picture, which may be drawn a little differently.
    EXPECT_NEAR(measured.aboutIcon, scaled(at96.aboutIcon), 2) << "the About box's icon grows with the scale";
    // The help box is as large as its text, in whole pixels of the font.
    const double growth = dpi / 96.0;
    EXPECT_NEAR(static_cast<double>(measured.help.width) / at96.help.width, growth, 0.1 * growth);
    EXPECT_NEAR(static_cast<double>(measured.help.height) / at96.help.height, growth, 0.1 * growth);
    std::cout << "at " << dpi << " dpi: main dialog " << measured.main.width << " x " << measured.main.height
              << ", drawing area " << measured.view.width << " x " << measured.view.height << ", About box "
              << measured.about.width << " x " << measured.about.height << ", help box " << measured.help.width
              << " x " << measured.help.height << "\n";

    // Where the drawing area holds the place of the 96-dpi drawing area's
    // bottom-right pixel, the same file; elsewhere (a 1.5 times larger area
    // of an odd size) the file holds the fractions of this area's own
    // bottom-right pixel.
    const ScreenRect view = measured.view;
    const std::optional<int> x = SamePlace(at96.view.width - 1, at96.view.width, view.width);
    const std::optional<int> y = SamePlace(at96.view.height - 1, at96.view.height, view.height);
    if (x && y) {
        EXPECT_EQ(DrawAndSave(scrivel, *x, *y, folder / "scaled.dxf"), reference.saved);
    } else {
        EXPECT_EQ(DrawAndSave(scrivel, view.width - 1, view.height - 1, folder / "scaled.dxf"),
                  ExpectedDxf({{DrawingPointOfPixel(0, 0, view.width, view.height),
                                DrawingPointOfPixel(view.width - 1, view.height - 1, view.width, view.height), 2,
                                7}}));
    }
    EXPECT_EQ(scrivel.Close(), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(
    Scales, HighDpiTest,
    testing::Values(
        // Xvfb says 100 dpi unless told: the layout of 96 dpi, as before.
        Scale{"XvfbsOwnDpi", {}, nullptr, 96},
        Scale{"XftDpi144", {}, "Xft.dpi:\t144\n", 144},
        Scale{"XftDpi192", {}, "Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t192\n", 192},
        Scale{"ScreenOf144Dpi", {"-dpi", "144"}, nullptr, 144},
        Scale{"ScreenOf192Dpi", {"-dpi", "192"}, nullptr, 192},
        // The desktop's choice comes before the screen's size.
        Scale{"XftDpi96OnAScreenOf192Dpi", {"-dpi", "192"}, "Xft.dpi:\t96\n", 96}),
    [](const testing::TestParamInfo<Scale>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
