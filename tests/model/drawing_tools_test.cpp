/*
 * Tests DrawingTools by running short scripts of releases, moves, selections and keys, then
 * comparing the store, written out as text, with the text expected. RunScript turns words into
 * calls and Describe turns the store back into words, both using the named points and colours
 * below, so a case reads as one line. Two tables of cases share one test body and cover the tool
 * transitions and taking back. The single tests after them look at what the text cannot show:
 * vertex storage, growth of the lists, revisions, commit generations and the history.
 */
#include "model/drawing_tools.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/circle_radius.h"

namespace {

// Named drawing points, so that a case reads "left at A, right at B".
const std::map<char, Point> kPoints = {
    {'A', {0.25f, 0.75f, 1.0f, 0.0f}}, {'B', {0.75f, 0.25f, 1.0f, 0.0f}},
    {'C', {0.5f, 0.5f, 1.0f, 0.0f}},   {'D', {0.1f, 0.9f, 1.0f, 0.0f}},
    {'E', {0.9f, 0.1f, 1.0f, 0.0f}},
};

// The tool words of a script. RunScript tries these before the colours, so a word must not stand
// in both maps.
const std::map<std::string, DrawMode> kModes = {
    {"Line", ModeLine},         {"Rectangle", ModeRectangle}, {"Circle", ModeCircle},
    {"LineLoop", ModeLineLoop}, {"LineStrip", ModeLineStrip},
};

const std::map<std::string, const PaletteColour*> kColours = {
    {"Red", &Red},     {"Green", &Green},   {"Blue", &Blue},
    {"White", &White}, {"Orange", &Orange}, {"Yellow", &Yellow},
};

// Compares x and y exactly, which works because scripts pass these very values and the tools are
// expected to keep them unchanged. A point that is none of the five gives '?', as the start point
// does before the first left release.
char NameOf(const Point& point) {
    for (const auto& [name, named] : kPoints) {
        if (named.x == point.x && named.y == point.y) return name;
    }
    return '?';
}

// Matches by address and not by colour values: shapes must point at the palette entries
// themselves, and an equal copy elsewhere would read as "none".
std::string NameOf(const PaletteColour* colour) {
    for (const auto& [name, entry] : kColours) {
        if (entry == colour) return name;
    }
    return "none";
}

// Runs a script of operations such as "Line L:A R:B Red move:C".
void RunScript(DrawingTools& tools, const std::string& script) {
    // Operations run in the order written and act on the tools as they stand, so a script can go
    // on from where an earlier one stopped, with the same tool and colour.
    std::istringstream words(script);
    std::string word;
    while (words >> word) {
        // rfind with position 0 tests for a prefix. The colon keeps "Line" and "LineLoop" from
        // being taken for a left release. The point's letter follows the prefix, at index 2 here
        // and at index 5 after "move:".
        if (word.rfind("L:", 0) == 0) {
            tools.LeftReleaseAt(kPoints.at(word[2]));
        } else if (word.rfind("R:", 0) == 0) {
            tools.RightReleaseAt(kPoints.at(word[2]));
        } else if (word.rfind("move:", 0) == 0) {
            tools.PointerMovedTo(kPoints.at(word[5]));
        } else if (word == "undo") {
            tools.Undo();
        } else if (word == "redo") {
            tools.Redo();
        } else if (word == "back") {
            tools.DropLastVertex();
        } else if (kModes.count(word) != 0) {
            tools.SelectMode(kModes.at(word));
        } else {
            // Whatever matched nothing above is taken for a colour. A misspelt word makes at()
            // throw std::out_of_range, so it ends the test instead of being skipped.
            tools.SelectColour(*kColours.at(word));
        }
    }
}

// The committed shapes, list by list, e.g. "line A-B White; loop A,B,C Red".
std::string Describe(const DrawingStore& store) {
    std::ostringstream text;
    // Empty until a shape has been written, so an empty store gives "" and the text has no
    // separator at either end.
    const char* separator = "";
    for (const LineShape& line : store.lines) {
        text << separator << "line " << NameOf(line.start) << '-' << NameOf(line.end) << ' '
             << NameOf(line.colour);
        separator = "; ";
    }
    // Going list by list loses the order of commits between kinds: a circle drawn first still
    // comes last in the text. Tests that care about that order read the history.
    for (const RectShape& rect : store.rects) {
        text << separator << "rect " << NameOf(rect.corner) << '-' << NameOf(rect.oppositeCorner)
             << ' ' << NameOf(rect.colour);
        separator = "; ";
    }
    for (const PolylineShape& polyline : store.polylines) {
        text << separator << (polyline.closed ? "loop " : "strip ");
        for (std::int32_t i = 0; i < polyline.vertexCount; ++i) {
            text << (i == 0 ? "" : ",") << NameOf(polyline.vertices[i]);
        }
        text << ' ' << NameOf(polyline.colour);
        separator = "; ";
    }
    for (const CircleShape& circle : store.circles) {
        // The radius is printed with the stream's default six significant digits, so expected
        // texts must be formatted the same way, as kRadiusAB is.
        text << separator << "circle " << NameOf(circle.centre) << " r=" << circle.radius << ' '
             << NameOf(circle.colour);
        separator = "; ";
    }
    return text.str();
}

struct ToolCase {
    const char* name;
    const char* script;     // run after start-up: no tool, White current
    // A std::string, unlike the fields above, because some cases build it by joining text with
    // kRadiusAB.
    std::string committed;  // Describe() of the store afterwards
    bool drawing;
    // The point of the latest left release, which stays set after a commit or a cancel; '?' if
    // there has been none.
    char startPoint;
    int pendingCount;
};

// Lets GoogleTest show the script when a case fails, in place of the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ToolCase& c) { return out << c.script; }

class ToolTransitions : public testing::TestWithParam<ToolCase> {};

TEST_P(ToolTransitions, LeaveTheExpectedStoreAndState) {
    const ToolCase& c = GetParam();
    DrawingTools tools;
    tools.Reset();
    // A colour has to be selected before the script commits anything, since a shape takes the
    // current one; cases that name no colour therefore expect White.
    tools.SelectColour(White);
    RunScript(tools, c.script);
    // The store alone would not tell a cancelled shape from one still in progress, so the drawing
    // flag, start point and pending count are compared as well.
    EXPECT_EQ(Describe(tools.store()), c.committed);
    EXPECT_EQ(tools.state().drawing, c.drawing);
    EXPECT_EQ(NameOf(tools.state().startPoint), c.startPoint);
    EXPECT_EQ(tools.store().pendingCount(), c.pendingCount);
}

// r for a circle from A to B and from A to C, as the store prints them.
const std::string kRadiusAB = [] {
    // A and B are 0.5 apart in x and in y, so this prints the root of 0.5 as 0.707107. It reads
    // kPoints while globals are being initialised, which works because kPoints is defined earlier
    // in the same source file.
    std::ostringstream text;
    text << CircleRadius(kPoints.at('A'), kPoints.at('B'));
    return text.str();
}();

// Two rules explain most mixed cases. A tool change empties the pending vertices but leaves
// drawing on, and with a two-point tool a left release while drawing cancels. In "LineLoop L:A L:B
// Rectangle L:C R:D" the change drops A and B, C cancels, and D finds nothing to commit. In
// "Rectangle L:A LineStrip L:C L:D R:B" A was just a start point, so the strip is C,D,B. Case
// names become test names, so they must be unique within a table and hold letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ToolTransitions,
    testing::Values(
        // No tool selected: left releases only move the start point; right releases do nothing.
        ToolCase{"NoToolLeft", "L:A", "", false, 'A', 0},
        ToolCase{"NoToolLeftRight", "L:A R:B L:C R:D", "", false, 'C', 0},
        // Two-point tools: left starts, right commits, a second left cancels.
        ToolCase{"Line", "Line L:A R:B", "line A-B White", false, 'A', 0},
        ToolCase{"Rectangle", "Rectangle L:A R:B", "rect A-B White", false, 'A', 0},
        ToolCase{"Circle", "Circle L:A R:B", "circle A r=" + kRadiusAB + " White",
                 false, 'A', 0},
        ToolCase{"LineStarted", "Line L:A", "", true, 'A', 0},
        ToolCase{"SecondLeftCancels", "Line L:A L:B", "", false, 'B', 0},
        ToolCase{"RightAfterCancelCommitsNothing", "Line L:A L:B R:C", "", false, 'B', 0},
        ToolCase{"ThirdLeftStartsAnew", "Line L:A L:B L:C R:D", "line C-D White", false, 'C', 0},
        ToolCase{"RightWhileIdle", "Rectangle R:A", "", false, '?', 0},
        ToolCase{"PointerMoveIsNotTheEnd", "Line L:A move:C R:B", "line A-B White", false, 'A', 0},
        ToolCase{"ZeroLengthLine", "Line L:A R:A", "line A-A White", false, 'A', 0},
        // Loops and strips: each left adds a vertex, right adds the last and commits.
        ToolCase{"LoopOfTwo", "LineLoop L:A R:B", "loop A,B White", false, 'A', 0},
        ToolCase{"StripOfThree", "LineStrip L:A L:B R:C", "strip A,B,C White", false, 'B', 0},
        ToolCase{"LoopInProgress", "LineLoop L:A L:B", "", true, 'B', 2},
        ToolCase{"RightWithoutLeftInLoopMode", "LineLoop R:A", "", false, '?', 0},
        // The colour current at the right release wins; committed shapes keep theirs.
        ToolCase{"ColourAtCommit", "Line L:A Red R:B", "line A-B Red", false, 'A', 0},
        ToolCase{"ColourKeptAfterCommit", "Blue Line L:A R:B Green L:C R:D",
                 "line A-B Blue; line C-D Green", false, 'C', 0},
        // Changing the tool mid-shape keeps drawing and the start point, drops pending vertices.
        ToolCase{"LineThenCircle", "Line L:A Circle R:B",
                 "circle A r=" + kRadiusAB + " White", false, 'A', 0},
        ToolCase{"LoopThenLine", "LineLoop L:A L:B Line R:C", "line B-C White", false, 'B', 0},
        ToolCase{"LineThenLoop", "Line L:A LineLoop R:B", "loop B White", false, 'A', 0},
        ToolCase{"RectangleThenStripWithMoreLefts", "Rectangle L:A LineStrip L:C L:D R:B",
                 "strip C,D,B White", false, 'D', 0},
        ToolCase{"LoopThenStrip", "LineLoop L:A L:B LineStrip L:C R:D", "strip C,D White", false,
                 'C', 0},
        ToolCase{"LoopThenRectangleThenLeftCancels", "LineLoop L:A L:B Rectangle L:C R:D", "",
                 false, 'C', 0},
        ToolCase{"SameTwoPointToolKeepsShape", "Line L:A Line R:B", "line A-B White", false, 'A',
                 0},
        ToolCase{"SameLoopToolDropsPending", "LineLoop L:A L:B LineLoop R:C", "loop C White",
                 false, 'B', 0},
        ToolCase{"SameLoopToolKeepsDrawing", "LineLoop L:A LineLoop", "", true, 'A', 0},
        // Lists come out kind by kind, each in commit order.
        ToolCase{"InterleavedKinds",
                 "Circle L:A R:A Line L:A R:B LineStrip L:C R:D Rectangle L:D R:E Line L:B R:A",
                 "line A-B White; line B-A White; rect D-E White; strip C,D White; circle A r=0 "
                 "White",
                 false, 'B', 0}),
    [](const testing::TestParamInfo<ToolCase>& info) { return info.param.name; });

TEST(DrawingTools, ResetEmptiesTheStoreAndKeepsTheColour) {
    DrawingTools tools;
    tools.SelectColour(Red);
    // Leaves one committed line and a loop with one pending vertex, so that Reset has both kinds
    // of content to clear.
    RunScript(tools, "Line L:A R:B LineLoop L:C");
    tools.Reset();
    EXPECT_EQ(Describe(tools.store()), "");
    EXPECT_EQ(tools.store().pendingCount(), 0);
    EXPECT_FALSE(tools.state().drawing);
    EXPECT_EQ(tools.state().mode, ModeNone);
    EXPECT_EQ(tools.state().currentColour, &Red);
}

// A kept drawing taken in: its shapes as they were, counted as commits of a
// drawing no store had, a new revision, and drawing goes on after them.
TEST(DrawingTools, TakeDrawingShowsTheShapesAsANewUnsavedDrawing) {
    DrawingTools kept;
    kept.SelectColour(Orange);
    RunScript(kept, "Line L:A R:B Circle L:C R:D");
    DrawingStore store;
    // The store is filled by hand, not by commits, so the count and history checked later must
    // come from TakeDrawing itself.
    store.lines.push_back(kept.store().lines[0]);
    store.circles.push_back(kept.store().circles[0]);

    DrawingTools tools;
    tools.SelectColour(Blue);
    // A loop is left in progress with two pending vertices; taking a drawing must end it and drop
    // them.
    RunScript(tools, "LineLoop L:C L:D");
    const CommitGeneration before = tools.store().generation;
    const auto revision = tools.revision();
    tools.TakeDrawing(std::move(store));
    EXPECT_EQ(Describe(tools.store()), Describe(kept.store()));
    EXPECT_EQ(tools.store().pendingCount(), 0);
    EXPECT_FALSE(tools.state().drawing);
    EXPECT_NE(tools.revision(), revision);
    // One commit is counted for each shape taken, the line and the circle.
    EXPECT_EQ(tools.store().generation.commits, 2u);
    // The drawing number must differ from that of the tools' former drawing and from that of the
    // tools the shapes came from, or a reader could take the new drawing for one it already knows.
    EXPECT_NE(tools.store().generation.drawing, before.drawing);
    EXPECT_NE(tools.store().generation.drawing, kept.store().generation.drawing);
    EXPECT_EQ(tools.store().history.size(), 2u) << "each shape taken is in the history, so Ctrl+Z reaches it";
    // Index 1 follows the line that was taken in, and its Blue was selected before TakeDrawing, so
    // the current colour outlives the call.
    RunScript(tools, "Line L:E R:A");
    EXPECT_EQ(tools.store().generation.commits, 3u);
    EXPECT_EQ(tools.store().lines[1].colour, &Blue);
    // The first undo removes the line E-A just drawn and the second the circle, because lines come
    // before circles in the history made for a taken drawing. What remains is the text before the
    // first ';', "line A-B Orange".
    tools.Undo();
    tools.Undo();
    EXPECT_EQ(Describe(tools.store()), Describe(kept.store()).substr(0, Describe(kept.store()).find(';')))
        << "the second Ctrl+Z takes back the last shape the file listed";
}

TEST(DrawingTools, CommittedPolylineKeepsItsVerticesWhenPendingIsRefilled) {
    DrawingTools tools;
    tools.SelectColour(White);
    RunScript(tools, "LineStrip L:A L:B R:C");
    // Kept to compare addresses: the committed vertices must stay in the same storage and not
    // merely have equal values.
    const Point* committed = tools.store().polylines[0].vertices.get();
    // The strip tool is still selected, so D and E start a second strip. Choosing the loop tool
    // drops both, and E and D then fill the pending list again. Nothing is committed, so there is
    // still one polyline.
    RunScript(tools, "L:D L:E LineLoop L:E L:D");  // empties and refills pending
    ASSERT_EQ(tools.store().polylines.size(), 1u);
    EXPECT_EQ(tools.store().polylines[0].vertices.get(), committed);
    EXPECT_EQ(Describe(tools.store()), "strip A,B,C White");
}

class PolylineVertexCount : public testing::TestWithParam<int> {};

TEST_P(PolylineVertexCount, IsLeftReleasesPlusOne) {
    const int leftReleases = GetParam();
    DrawingTools tools;
    tools.SelectColour(White);
    tools.SelectMode(ModeLineLoop);
    for (int i = 0; i < leftReleases; ++i) {
        // The x values run from 0 in steps of 0.001, at most 0.499 for 500 releases, so a lost,
        // repeated or swapped vertex shows, and none equals the last point's 0.99.
        tools.LeftReleaseAt(Point{static_cast<float>(i) / 1000.0f, 0.5f, 1.0f, 0.0f});
    }
    const Point last{0.99f, 0.01f, 1.0f, 0.0f};
    tools.RightReleaseAt(last);
    ASSERT_EQ(tools.store().polylineCount(), 1);
    const PolylineShape& loop = tools.store().polylines[0];
    // The right release adds the final vertex itself, so 50 left releases give 51 vertices.
    ASSERT_EQ(loop.vertexCount, leftReleases + 1);
    for (int i = 0; i < leftReleases; ++i) {
        EXPECT_EQ(loop.vertices[i].x, static_cast<float>(i) / 1000.0f);
    }
    EXPECT_EQ(loop.vertices[leftReleases].x, last.x);
    EXPECT_TRUE(loop.closed);
}

// 49 and 50 fit the starting room; 51 and 500 need the list to grow.
INSTANTIATE_TEST_SUITE_P(AroundTheStartingRoom, PolylineVertexCount,
                         testing::Values(1, 2, 49, 50, 51, 500));

TEST(DrawingTools, ShapesPastTheStartingRoomAreKept) {
    DrawingTools tools;
    tools.SelectColour(White);
    for (const DrawMode mode : {ModeLine, ModeRectangle, ModeCircle, ModeLineStrip}) {
        tools.SelectMode(mode);
        for (int i = 0; i < 1000; ++i) {
            const float f = static_cast<float>(i) / 1000.0f;
            // One left and one right release complete a shape with each of the four tools; for the
            // strip that makes two vertices, the second from the right release.
            tools.LeftReleaseAt(Point{f, f, 1.0f, 0.0f});
            tools.RightReleaseAt(Point{f, 1.0f - f, 1.0f, 0.0f});
        }
    }
    const DrawingStore& store = tools.store();
    ASSERT_EQ(store.lineCount(), 1000);
    ASSERT_EQ(store.rectCount(), 1000);
    ASSERT_EQ(store.circleCount(), 1000);
    ASSERT_EQ(store.polylineCount(), 1000);
    for (const int index : {50, 999}) {  // the 51st and the 1,000th
        // Computed by the same expression as when drawing, so the exact comparisons hold: index 50
        // gives 0.05 both times.
        const float f = static_cast<float>(index) / 1000.0f;
        EXPECT_EQ(store.lines[index].start.x, f);
        EXPECT_EQ(store.lines[index].end.y, 1.0f - f);
        EXPECT_EQ(store.rects[index].oppositeCorner.y, 1.0f - f);
        EXPECT_EQ(store.circles[index].centre.x, f);
        EXPECT_EQ(store.polylines[index].vertices[1].y, 1.0f - f);
    }
}

TEST(DrawingTools, EveryOperationRaisesTheRevision) {
    DrawingTools tools;
    std::uint64_t last = tools.revision();
    // Scripts are run a word at a time so that each operation is checked alone. The second "R:B"
    // has nothing to commit and must still raise the revision; undo, redo and back follow another
    // rule, tested further down.
    for (const char* step : {"White", "Line", "move:A", "L:A", "R:B", "R:B", "LineLoop", "L:C"}) {
        RunScript(tools, step);
        EXPECT_GT(tools.revision(), last) << step;
        last = tools.revision();
    }
}

// A reader that keeps a picture of the committed shapes tells by the
// generation alone whether they are still the ones it drew.
TEST(DrawingTools, TheCommitGenerationChangesWithEveryCommitAndEveryEmptying) {
    DrawingTools tools;
    tools.SelectColour(White);
    CommitGeneration last = tools.store().generation;
    // Compares the generation before and after a whole script, so `changes` says whether anything
    // in it should have committed. `last` moves on after each call, which makes the calls depend
    // on their order.
    auto expectStep = [&](const char* step, bool changes) {
        RunScript(tools, step);
        EXPECT_EQ(tools.store().generation != last, changes) << step;
        last = tools.store().generation;
    };
    expectStep("Line move:A L:A move:B R:B", true);
    // Nothing here commits: the right release comes while idle, C starts a line, and the change to
    // the loop tool keeps drawing on, so D becomes the first pending vertex. The next step's right
    // release then commits the loop D,A.
    expectStep("R:B L:C Yellow LineLoop L:D", false);
    expectStep("R:A", true);

    // Emptied and refilled with as many shapes: the same count, another drawing.
    const CommitGeneration beforeEmptying = tools.store().generation;
    // Two shapes were committed before the Reset and two are committed after it, so the commit
    // counts agree and the drawing number has to tell the states apart.
    tools.Reset();
    RunScript(tools, "Line L:A R:B LineLoop L:C R:D");
    EXPECT_NE(tools.store().generation, beforeEmptying);
    EXPECT_EQ(tools.store().generation.commits, beforeEmptying.commits);
    EXPECT_NE(tools.store().generation.drawing, beforeEmptying.drawing);

    // Two drawings never share one, whatever their counts.
    EXPECT_NE(DrawingTools().store().generation, DrawingTools().store().generation);
}

// Taking back and putting back: "undo" (Ctrl+Z), "redo" (Ctrl+Y), "back"
// (BackSpace). Shapes put back take their old places in their lists.
INSTANTIATE_TEST_SUITE_P(
    TakingBack, ToolTransitions,
    testing::Values(
        ToolCase{"UndoLine", "Line L:A R:B L:C R:D undo", "line A-B White", false, 'C', 0},
        ToolCase{"UndoRectangle", "Rectangle L:A R:B undo", "", false, 'A', 0},
        ToolCase{"UndoCircle", "Line L:A R:B Circle L:C R:D undo", "line A-B White", false, 'C', 0},
        ToolCase{"UndoLoop", "LineLoop L:A L:B R:C undo", "", false, 'B', 0},
        ToolCase{"UndoStrip", "Line L:A R:B LineStrip L:C R:D undo", "line A-B White", false, 'C', 0},
        ToolCase{"UndoTakesTheNewestWhateverItsKind",
                 "Circle L:A R:B Line L:C R:D Rectangle L:D R:E undo undo",
                 "circle A r=" + kRadiusAB + " White", false, 'D', 0},
        ToolCase{"MoreUndosThanShapes", "Line L:A R:B Rectangle L:C R:D undo undo undo undo", "", false, 'C', 0},
        ToolCase{"UndoOnNothing", "undo", "", false, '?', 0},
        ToolCase{"RedoPutsBackInOldPlace",
                 "Line L:A R:B Rectangle L:C R:D Line L:D R:E undo undo redo redo",
                 "line A-B White; line D-E White; rect C-D White", false, 'D', 0},
        ToolCase{"RedoOneOfTwo", "Line L:A R:B L:C R:D undo undo redo", "line A-B White", false, 'C', 0},
        ToolCase{"MoreRedosThanUndos", "Line L:A R:B undo redo redo redo", "line A-B White", false, 'A', 0},
        ToolCase{"RedoKeepsTheColourOfTheShape", "Red Line L:A R:B undo Blue redo", "line A-B Red", false, 'A', 0},
        ToolCase{"ANewShapeEmptiesRedo", "Line L:A R:B L:C R:D undo undo L:D R:E redo",
                 "line D-E White", false, 'D', 0},
        ToolCase{"CancellingAShapeKeepsRedo", "Line L:A R:B undo L:C L:C redo", "line A-B White", false, 'C', 0},
        // With a shape in progress, Ctrl+Z cancels it and takes nothing back.
        ToolCase{"UndoCancelsLineInProgress", "Line L:A R:B L:C undo", "line A-B White", false, 'C', 0},
        ToolCase{"UndoCancelsLoopInProgress", "Line L:A R:B LineLoop L:C L:D undo", "line A-B White", false, 'D',
                 0},
        ToolCase{"UndoAfterCancelTakesBack", "Line L:A R:B L:C undo undo", "", false, 'C', 0},
        ToolCase{"RightAfterUndoCancelCommitsNothing", "Line L:A undo R:B", "", false, 'A', 0},
        // BackSpace drops the last vertex of a loop or strip, then cancels.
        ToolCase{"BackInStrip", "LineStrip L:A L:B L:C back", "", true, 'B', 2},
        ToolCase{"BackInStripThenFinish", "LineStrip L:A L:B L:C back R:D", "strip A,B,D White", false, 'B', 0},
        ToolCase{"BackInLoopToFirst", "LineLoop L:A L:B back", "", true, 'A', 1},
        ToolCase{"BackInLoopDownToNothing", "LineLoop L:A L:B L:C back back back", "", false, 'A', 0},
        ToolCase{"BackPastNothingChangesNothing", "Line L:A R:B LineStrip L:C back back back", "line A-B White",
                 false, 'C', 0},
        ToolCase{"BackCancelsLine", "Line L:A back R:B", "", false, 'A', 0},
        ToolCase{"BackCancelsRectangle", "Rectangle L:A back", "", false, 'A', 0},
        ToolCase{"BackCancelsCircle", "Circle L:A back L:B R:A", "circle B r=" + kRadiusAB + " White", false,
                 'B', 0},
        ToolCase{"BackWithNothingInProgressKeepsShapes", "Line L:A R:B back", "line A-B White", false, 'A', 0},
        ToolCase{"BackThenUndoTakesBackTheCommitted", "Line L:A R:B LineLoop L:C L:D back back undo", "", false,
                 'C', 0}),
    [](const testing::TestParamInfo<ToolCase>& info) { return info.param.name; });

// The generation names the state of the drawing: taking back returns to the
// state before, putting back to the state after, and a new shape in the place
// of one taken back makes a state never seen.
TEST(DrawingTools, TheCommitGenerationNamesTheStateAcrossUndoAndRedo) {
    DrawingTools tools;
    tools.SelectColour(White);
    RunScript(tools, "Line L:A R:B");
    // Generations are copied out as values, so they still name the earlier states after the store
    // has moved on.
    const CommitGeneration one = tools.store().generation;
    RunScript(tools, "L:C R:D");
    const CommitGeneration two = tools.store().generation;
    EXPECT_NE(one, two);

    RunScript(tools, "undo");
    // Undo must bring back the very same generation and not a fresh one. A state extends itself
    // and those it grew from, so `one` still holds here, while `two` has a shape the store now
    // lacks.
    EXPECT_EQ(tools.store().generation, one);
    EXPECT_TRUE(tools.store().Extends(one));
    EXPECT_FALSE(tools.store().Extends(two));
    RunScript(tools, "redo");
    EXPECT_EQ(tools.store().generation, two);
    EXPECT_TRUE(tools.store().Extends(one));

    // Takes back C-D and draws C-E in its place. Both states have two commits, so a count alone
    // would confuse them; the store now extends `one` but no longer `two`.
    RunScript(tools, "undo L:C R:E");
    const CommitGeneration other = tools.store().generation;
    EXPECT_EQ(other.commits, two.commits);
    EXPECT_NE(other, two);
    EXPECT_FALSE(tools.store().Extends(two));
    EXPECT_TRUE(tools.store().Extends(one));

    // Two undos empty the store. Its generation has 0 commits, as that of fresh tools has, yet it
    // must not extend theirs, because they are a different drawing.
    RunScript(tools, "undo undo");
    EXPECT_EQ(tools.store().generation.commits, 0u);
    EXPECT_TRUE(tools.store().Extends(tools.store().generation));
    EXPECT_FALSE(tools.store().Extends(one));
    EXPECT_FALSE(tools.store().Extends(DrawingTools().store().generation));
}

// The history follows the lists: each record names the kind of the shape that
// is, at its place, the newest of its kind.
TEST(DrawingTools, TheHistoryListsTheCommittedShapesOldestFirst) {
    DrawingTools tools;
    tools.SelectColour(White);
    // The first undo takes back the strip, and the rectangle drawn next empties the redo list, so
    // the strip is gone for good. The second undo and the redo take the rectangle out and put it
    // back. That leaves circle, line, rectangle, in the order drawn, with nothing waiting for
    // redo.
    RunScript(tools, "Circle L:A R:B Line L:C R:D LineStrip L:A R:B undo Rectangle L:A R:E undo redo");
    std::vector<ShapeKind> kinds;
    for (const CommitRecord& record : tools.store().history) kinds.push_back(record.kind);
    EXPECT_EQ(kinds, (std::vector<ShapeKind>{ShapeKind::Circle, ShapeKind::Line, ShapeKind::Rectangle}));
    // The generation carries the stamp of the last record, which is how two drawings states of
    // equal length can still differ.
    EXPECT_EQ(tools.store().generation.newest, tools.store().history.back().stamp);
    EXPECT_EQ(tools.takenBackCount(), 0);
}

TEST(DrawingTools, KeysThatChangeNothingKeepTheRevision) {
    DrawingTools tools;
    tools.SelectColour(White);
    RunScript(tools, "Line");
    const std::uint64_t before = tools.revision();
    // There is no shape to take back, none to put back and none in progress, so none of the three
    // keys has an effect and a reader has no cause to draw again.
    RunScript(tools, "undo redo back");
    EXPECT_EQ(tools.revision(), before);
    // Each step builds on the one before: "back" and the first "undo" each cancel the line just
    // started, "R:B" comes while idle and still counts, and after a line is committed "undo" and
    // "redo" move it out and in.
    for (const char* step : {"L:A", "back", "L:A", "undo", "R:B", "L:A R:B", "undo", "redo"}) {
        const std::uint64_t last = tools.revision();
        RunScript(tools, step);
        EXPECT_GT(tools.revision(), last) << step;
    }
}

TEST(DrawingTools, NoTwoToolsShareARevision) {
    DrawingTools first;
    DrawingTools second;
    // Both tools go through the same single operation, so counters kept separately from the same
    // start would agree. Revisions must differ between objects too, so that a reader can tell them
    // apart by the number alone.
    first.SelectMode(ModeLine);
    second.SelectMode(ModeLine);
    EXPECT_NE(first.revision(), second.revision());
}

}  // namespace
