// Reads our files back with an independent reader: Debian's python3-ezdxf,
// run by Debian's own /usr/bin/python3 in isolated mode, so that no other
// Python on PATH and no PYTHON* setting takes part.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "export/dxf_export.h"
#include "model/palette.h"
#include "tests/export/test_drawings.h"

namespace {

namespace fs = std::filesystem;

// EveryKindInEveryColour draws only the colours listed here, so a colour added to the palette is
// not covered until it is added to this list.
const PaletteColour* const kAllColours[] = {&Red, &Green, &Blue, &White, &Orange, &Yellow};

// The value is widened to double before it is scaled, so the product is not rounded to a float:
// 0.5 gives 25 and 0.3f gives 15.000000596046448. Seventeen digits are enough to read the same
// double back.
std::string Number(float drawingValue) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", static_cast<double>(drawingValue) * 50.0);
    return text;
}

// The start of each expected line: kind, layer number, colour number. It ends without a space, so
// what follows must bring its own.
std::string Attributes(const char* kind, const PaletteColour* colour) {
    return std::string(kind) + " " + std::to_string(LayerNumberOf(colour)) + " " +
           std::to_string(DxfColourOf(colour));
}

// What a reader must find in the file of `store`, in the line format that
// read_back.py takes.
std::string ExpectedEntities(const DrawingStore& store) {
    // Entities are grouped by kind, in the order lines, rectangles, polylines, circles, and not in
    // the order drawn. An empty store gives an empty text.
    std::string expected;
    for (const LineShape& line : store.lines) {
        expected += Attributes("LINE", line.colour) + " " + Number(line.start.x) + " " +
                    Number(line.start.y) + " " + Number(line.end.x) + " " + Number(line.end.y) + "\n";
    }
    for (const RectShape& rect : store.rects) {
        // A rectangle is expected as a closed polyline of four vertices, going round from the
        // first corner placed. Corners (0.5, 0.25) and (1, 0.75) give 25 12.5, 50 12.5, 50 37.5,
        // 25 37.5. The corners are not sorted, so one placed top right stays first.
        const Point& a = rect.corner;
        const Point& c = rect.oppositeCorner;
        expected += Attributes("POLYLINE", rect.colour) + " 1 " + Number(a.x) + " " + Number(a.y) + " " +
                    Number(c.x) + " " + Number(a.y) + " " + Number(c.x) + " " + Number(c.y) + " " +
                    Number(a.x) + " " + Number(c.y) + "\n";
    }
    for (const PolylineShape& polyline : store.polylines) {
        // The closed flag comes before the vertices, in the same place as the fixed 1 of a
        // rectangle.
        expected += Attributes("POLYLINE", polyline.colour) + (polyline.closed ? " 1" : " 0");
        for (int i = 0; i < polyline.vertexCount; ++i) {
            expected += " " + Number(polyline.vertices[i].x) + " " + Number(polyline.vertices[i].y);
        }
        expected += "\n";
    }
    for (const CircleShape& circle : store.circles) {
        expected += Attributes("CIRCLE", circle.colour) + " " + Number(circle.centre.x) + " " +
                    Number(circle.centre.y) + " " + Number(circle.radius) + "\n";
    }
    return expected;
}

DrawingStore EveryKindInEveryColour() {
    DrawingStore store;
    // The offset runs from about 0.1 to about 0.6, one step for each colour, so no two colours get
    // the same shapes and a mix-up between them shows in the coordinates.
    float offset = 0.0f;
    for (const PaletteColour* colour : kAllColours) {
        offset += 0.1f;
        AddLine(store, *colour, At(offset, 0.05f), At(0.95f, offset));
        AddRect(store, *colour, At(offset, offset), At(1.0f - offset / 2, 0.9f));
        AddPolyline(store, *colour, true, {At(offset, 0.1f), At(0.5f, offset), At(0.3f, 0.7f)});
        AddPolyline(store, *colour, false, {At(0.0f, offset), At(offset, 1.0f), At(1.0f, 0.3f), At(0.6f, 0.6f)});
        AddCircle(store, *colour, At(0.5f, offset), offset / 3);
    }
    return store;
}

// The smallest shapes: polylines of one vertex, open and closed, a rectangle whose corners
// coincide and a circle of radius zero. Each must still come back as an entity.
DrawingStore SingleVerticesAndPlacedCorners() {
    DrawingStore store;
    AddPolyline(store, Yellow, false, {At(0.3f, 0.3f)});
    AddPolyline(store, Blue, true, {At(1.0f, 1.0f)});
    AddRect(store, Green, At(0.9f, 0.8f), At(0.1f, 0.2f));  // first corner top right
    AddRect(store, Red, At(0.4f, 0.4f), At(0.4f, 0.4f));    // a rectangle of no size
    AddCircle(store, Orange, At(0.0f, 0.0f), 0.0f);
    return store;
}

// The name becomes part of the test's name, so it must be unique within its suite and hold only
// letters, digits and underscores. The drawing is made when the test runs, not when it is
// registered.
struct Drawing {
    const char* name;
    std::function<DrawingStore()> make;
};

// GoogleTest finds this by the argument's type. Without it, a failure would print the parameter as
// raw bytes.
void PrintTo(const Drawing& c, std::ostream* out) { *out << c.name; }

class ReadBackByEzdxf : public testing::TestWithParam<Drawing> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "scrivel-interop-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs the string's own
        // buffer. folder_ is set only afterwards: if this fails, TearDown never gets the bare
        // pattern.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string folder_;
};

TEST_P(ReadBackByEzdxf, FindsEveryEntityAsDrawn) {
    const DrawingStore store = GetParam().make();
    const std::string dxfPath = folder_ + "/drawing.dxf";
    const std::string expectedPath = folder_ + "/expected.txt";
    const std::string reportPath = folder_ + "/report.txt";
    const ExportResult saved = ExportDxf(dxfPath, store);
    ASSERT_TRUE(saved.ok) << saved.error;
    // The stream is a temporary, closed at the end of this statement, so the whole text is in the
    // file before the reader starts.
    std::ofstream(expectedPath) << ExpectedEntities(store);

    // The script path is a string literal that the build supplies, joined to its neighbours at
    // compile time. Standard error goes to the report too, so a Python traceback appears in the
    // failure message.
    const std::string command = "/usr/bin/python3 -I '" SCRIVEL_READ_BACK_SCRIPT "' '" + dxfPath + "' '" +
                                expectedPath + "' > '" + reportPath + "' 2>&1";
    const int status = std::system(command.c_str());

    // The status is that of a wait, so the exit code counts only if the shell ended normally. A -1
    // from system() fails the first check.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "ezdxf disagrees with the file (exit status " << status << "):\n"
        << FileBytes(reportPath);
}

// Turns the shared table into this file's parameter type, so that its drawings go through the same
// test as those listed below.
std::vector<Drawing> DrawingsBeyondTheSheet() {
    std::vector<Drawing> drawings;
    for (const BeyondTheSheet& drawing : kBeyondTheSheet) drawings.push_back({drawing.name, drawing.make});
    return drawings;
}

INSTANTIATE_TEST_SUITE_P(BeyondTheSheet, ReadBackByEzdxf, testing::ValuesIn(DrawingsBeyondTheSheet()),
                         [](const testing::TestParamInfo<Drawing>& info) { return info.param.name; });

// A second set of parameters for the same test, told apart by its prefix. "Empty" checks that a
// file without entities can be read at all.
INSTANTIATE_TEST_SUITE_P(
    Drawings, ReadBackByEzdxf,
    testing::Values(Drawing{"Empty", [] { return DrawingStore(); }},
                    Drawing{"WorkedExample", WorkedExampleStore},
                    Drawing{"EveryKindInEveryColour", EveryKindInEveryColour},
                    Drawing{"SingleVerticesAndPlacedCorners", SingleVerticesAndPlacedCorners}),
    [](const testing::TestParamInfo<Drawing>& info) { return info.param.name; });

}  // namespace
