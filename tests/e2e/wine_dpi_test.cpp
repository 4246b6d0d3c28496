// scrivel.exe on a screen of 144 DPI (150 %) under Wine: the program says in
// its manifest that it draws itself at the screen's DPI, so its dialog is
// laid out from dialog units at that DPI, with its buttons where the
// template puts them, and a larger drawing area whose saved points are still
// fractions of it: the same points give the same file as at 96 DPI.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "res/resource_ids.h"
#include "tests/e2e/expected_dxf.h"
#include "tests/e2e/scrivel_session.h"
#include "tests/e2e/wine_session.h"

namespace e2e {
namespace {

// The screen's DPI as Wine reads it when a program starts: the user's
// LogPixels setting, put back as it was when the object goes.
class ScreenDpi {
public:
    explicit ScreenDpi(int dpi) {
        const WineCommandOutcome query = RunWineCommand({"reg", "query", kKey, "/v", "LogPixels"});
        const auto type = query.output.find("REG_DWORD");
        if (query.status == 0 && type != std::string::npos) {
            previous_ = std::stoi(query.output.substr(query.output.find("0x", type)), nullptr, 16);
        }
        Set(dpi);
    }
    ~ScreenDpi() {
        if (previous_ > 0) {
            Set(previous_);
        } else {
            RunWineCommand({"reg", "delete", kKey, "/v", "LogPixels", "/f"});
        }
    }
    ScreenDpi(const ScreenDpi&) = delete;
    ScreenDpi& operator=(const ScreenDpi&) = delete;

private:
    static constexpr const char* kKey = "HKCU\\Control Panel\\Desktop";
    static void Set(int dpi) {
        const WineCommandOutcome set =
            RunWineCommand({"reg", "add", kKey, "/v", "LogPixels", "/t", "REG_DWORD", "/d", std::to_string(dpi), "/f"});
        ASSERT_EQ(set.status, 0) << "cannot set LogPixels to " << dpi << ": " << set.output;
    }
    int previous_ = 0;  // 0: there was no setting
};

struct DialogSizes {
    ScreenRect window;  // the whole window, frame and caption included
    ScreenRect view;
};

const int kButtons[] = {IDCANCEL,       kSaveButton,   kLineButton, kLineLoopButton, kCircleButton,
                        kLineStripButton, kRectangleButton, kRedButton, kGreenButton,    kBlueButton,
                        kOrangeButton,  kWhiteButton,  kYellowButton};

// What shows out of place on the dialog's picture: a button without its
// frame on its bottom and right edges (within the pixel that converting
// dialog units may round by), or reaching past its rectangle, where the
// dialog's background must show. "" when every button is where the template
// puts it.
std::string ButtonsOutOfPlace(WineScrivelSession& scrivel) {
    const Screenshot shot = scrivel.x().Capture(scrivel.mainWindow());
    const ScreenRect window = scrivel.x().Geometry(scrivel.mainWindow());
    const ScreenRect close = scrivel.ControlOnScreen(IDCANCEL);
    const Rgb background = shot.At(close.x + close.width + 3 - window.x, close.y + close.height / 2 - window.y);
    std::string problems;
    for (int id : kButtons) {
        const ScreenRect button = scrivel.ControlOnScreen(id);
        const int right = button.x + button.width - window.x;
        const int bottom = button.y + button.height - window.y;
        const int middleX = button.x + button.width / 2 - window.x;
        const int middleY = button.y + button.height / 2 - window.y;
        const bool bottomEdge = shot.At(middleX, bottom - 1) != background || shot.At(middleX, bottom - 2) != background;
        const bool rightEdge = shot.At(right - 1, middleY) != background || shot.At(right - 2, middleY) != background;
        if (!bottomEdge || !rightEdge) problems += "no frame on button " + std::to_string(id) + "'s edges; ";
        if (shot.At(right + 1, middleY) != background || shot.At(middleX, bottom + 1) != background) {
            problems += "button " + std::to_string(id) + " reaches past its rectangle; ";
        }
    }
    return problems;
}

// The dialog paints its buttons a moment after its window shows.
void ExpectButtonsWhereTheTemplatePutsThem(WineScrivelSession& scrivel, const char* when) {
    std::string problems;
    WaitUntil([&] { return (problems = ButtonsOutOfPlace(scrivel)).empty(); }, kWindowTimeout);
    EXPECT_EQ(problems, "") << when;
}

// Draws a line with the Line tool from the view's top-left pixel to the
// pixel at `x`, `y` of its size and saves it; returns the file's bytes.
std::string DrawAndSave(WineScrivelSession& scrivel, SharedFraction x, SharedFraction y, const std::string& path) {
    const ScreenRect view = scrivel.viewRect();
    scrivel.ClickButton(kLineButton);
    scrivel.ClickInView(0, 0, 1);
    scrivel.ClickInView(x.PixelIn(view.width), y.PixelIn(view.height), 3);
    scrivel.EnterPath(scrivel.PressSave(), WindowsPathOf(path));
    EXPECT_TRUE(WaitUntil([&] { return !ReadFile(path).empty(); }, kWindowTimeout)) << "nothing was saved at " << path;
    return ReadFile(path);
}

TEST(WineHighDpi, TheDialogIsLaidOutAtTheScreensDpiAndSavesTheSameFile) {
    TempFolder folder;
    DialogSizes at96;
    {
        WineScrivelSession scrivel;
        at96 = {scrivel.x().Geometry(scrivel.mainWindow()), scrivel.viewRect()};
        ExpectButtonsWhereTheTemplatePutsThem(scrivel, "at 96 DPI");
        EXPECT_EQ(scrivel.Close(), std::optional<int>(0));
    }

    DialogSizes at144;
    SharedFraction x{0, 1};
    SharedFraction y{0, 1};
    std::string saved144;
    {
        ScreenDpi dpi(144);
        WineScrivelSession scrivel;
        at144 = {scrivel.x().Geometry(scrivel.mainWindow()), scrivel.viewRect()};
        ExpectButtonsWhereTheTemplatePutsThem(scrivel, "at 144 DPI");
        x = LastSharedFraction(at96.view.width, at144.view.width);
        y = LastSharedFraction(at96.view.height, at144.view.height);
        saved144 = DrawAndSave(scrivel, x, y, folder / "at144.dxf");
        EXPECT_EQ(scrivel.Close(), std::optional<int>(0));
    }

    // Dialog units follow the dialog font's size in whole pixels, so the
    // dialog grows with the DPI's 1.5 only as closely as the font's
    // metrics do at each DPI.
    const auto ratio = [](int large, int small) { return static_cast<double>(large) / small; };
    EXPECT_NEAR(ratio(at144.window.width, at96.window.width), 1.5, 0.1);
    EXPECT_NEAR(ratio(at144.window.height, at96.window.height), 1.5, 0.1);
    EXPECT_NEAR(ratio(at144.view.width, at96.view.width), 1.5, 0.1);
    EXPECT_NEAR(ratio(at144.view.height, at96.view.height), 1.5, 0.1);
    std::cout << "main dialog " << at96.window.width << " x " << at96.window.height << " at 96 DPI, "
              << at144.window.width << " x " << at144.window.height << " at 144 DPI; view " << at96.view.width
              << " x " << at96.view.height << ", " << at144.view.width << " x " << at144.view.height << "\n";

    std::string saved96;
    {
        WineScrivelSession scrivel;
        ASSERT_EQ(scrivel.viewRect(), at96.view) << "back at 96 DPI, the view is as before";
        saved96 = DrawAndSave(scrivel, x, y, folder / "at96.dxf");
        EXPECT_EQ(scrivel.Close(), std::optional<int>(0));
    }
    const DrawingPoint start = DrawingPointOfPixel(0, 0, at96.view.width, at96.view.height);
    const DrawingPoint end =
        DrawingPointOfPixel(x.PixelIn(at96.view.width), y.PixelIn(at96.view.height), at96.view.width, at96.view.height);
    EXPECT_EQ(saved96, ExpectedDxf({{start, end, 2, 7}}));
    EXPECT_EQ(saved144, saved96);
}

}  // namespace
}  // namespace e2e
