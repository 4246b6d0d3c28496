/*
 * Holds ReadDxfText to one rule: text is either refused, with an error that names the file and
 * line and with no shapes loaded, or it gives shapes that DxfTextOf writes back as the same bytes.
 * Single numbers are tested first through DrawingValueOf, then whole texts, taken from fixtures or
 * from stores that are written, read and written again. The last group damages fixture files by
 * chosen edits, by truncation and at random. Round trips compare text, not floats, since several
 * floats can print alike.
 */
#include "export/dxf_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "export/dxf_number.h"
#include "export/dxf_units.h"
#include "export/dxf_writer.h"
#include "tests/export/test_drawings.h"

namespace {

// Goes to the reader along with the text and is looked for, in double quotes, in its errors.
const std::string kName = "kept.dxf";

// Counts committed shapes only, not pending vertices. A count of 0 is how the tests see that a
// refused text loaded nothing.
std::size_t ShapeCount(const DrawingStore& store) {
    return store.lines.size() + store.rects.size() + store.polylines.size() + store.circles.size();
}

// Reading `text` either refuses it, naming the file and loading nothing, or
// gives shapes that write exactly `text` again.
void ExpectRefusedOrExact(const std::string& text, const std::string& what) {
    const DxfReadResult result = ReadDxfText(text, kName);
    if (result.ok) {
        EXPECT_TRUE(result.error.empty()) << what;
        EXPECT_EQ(DxfTextOf(result.store), text) << what;
    } else {
        // rfind from position 0 returns 0 only if the error starts with this text, whatever line
        // number follows.
        EXPECT_EQ(result.error.rfind("\"" + kName + "\", line ", 0), 0u) << what << ": " << result.error;
        EXPECT_EQ(ShapeCount(result.store), 0u) << what;
    }
}

// ---- Drawing values: the text read back prints as it was written ----------

struct ValueCase {
    const char* name;
    const char* text;
    bool readable;
};

class DrawingValueText : public testing::TestWithParam<ValueCase> {};

TEST_P(DrawingValueText, IsReadOnlyInTheWritersFormatAndWritesBackTheSame) {
    // Matches none of the texts (times 50 it is 617250.000000), so returning true without setting
    // the value would fail below.
    float value = 12345.0f;
    ASSERT_EQ(DrawingValueOf(GetParam().text, value), GetParam().readable);
    if (GetParam().readable) {
        EXPECT_EQ(SixDecimals(ScaledToFile(value)), GetParam().text);
    }
}

// 50.000001 has the right format but no float: the floats next to 1 are 2^-24 below and 2^-23
// above, and times 50 they print 49.999997 and 50.000006. The value past the largest float is 50
// times 2^128, the first power of two that a float cannot hold.
INSTANTIATE_TEST_SUITE_P(
    Texts, DrawingValueText,
    testing::Values(ValueCase{"Zero", "0.000000", true}, ValueCase{"NegativeZero", "-0.000000", true},
                    ValueCase{"SmallestStep", "0.000001", true}, ValueCase{"SmallestNegativeStep", "-0.000001", true},
                    ValueCase{"SinglePoint3", "15.000001", true}, ValueCase{"SinglePoint9", "44.999999", true},
                    ValueCase{"Sheet", "50.000000", true}, ValueCase{"Large", "70.599997", true},
                    ValueCase{"LargestFloat", "17014117331926442990585209174225846272000.000000", true},
                    // Six decimals that no float times 50 comes to.
                    ValueCase{"BetweenFloatsNearOne", "50.000001", false},
                    ValueCase{"PastTheLargestFloat", "17014118346046923173168730371588410572800.000000", false},
                    ValueCase{"FiveDecimals", "1.00000", false}, ValueCase{"SevenDecimals", "1.0000000", false},
                    ValueCase{"NoPoint", "50", false}, ValueCase{"LeadingZero", "01.000000", false},
                    ValueCase{"PlusSign", "+1.000000", false}, ValueCase{"Exponent", "1.000000e0", false},
                    ValueCase{"Comma", "1,000000", false}, ValueCase{"LeadingSpace", " 1.000000", false},
                    ValueCase{"TrailingSpace", "1.000000 ", false}, ValueCase{"NoWholePart", ".500000", false},
                    ValueCase{"NotANumber", "nan", false}, ValueCase{"Infinity", "inf", false},
                    ValueCase{"Empty", "", false}, ValueCase{"MinusOnly", "-", false}),
    [](const testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

// Every float, however small or large, reads back as one that writes the same
// text: random bit patterns cover subnormals, tiny negatives and huge values.
TEST(DrawingValue, EveryFloatsTextReadsBackToTheSameText) {
    std::mt19937 random(25);
    for (int i = 0; i < 200000; ++i) {
        const float stored = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Infinities and NaN print as words that the reader refuses, so they are passed over and
        // slightly fewer than 200000 floats are tested.
        if (!std::isfinite(stored)) continue;
        const std::string text = SixDecimals(ScaledToFile(stored));
        float read = 0.0f;
        ASSERT_TRUE(DrawingValueOf(text, read)) << text;
        // The float read may differ from the stored one, as 1e-9f and 2e-9f both print 0.000000.
        // Only the text has to agree.
        ASSERT_EQ(SixDecimals(ScaledToFile(read)), text);
    }
}

// ---- Whole files that read back exactly ------------------------------------

class FixtureFile : public testing::TestWithParam<const char*> {};

TEST_P(FixtureFile, ReadsToShapesThatWriteItByteForByte) {
    const std::string bytes = FixtureBytes(GetParam());
    const DxfReadResult result = ReadDxfText(bytes, kName);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(DxfTextOf(result.store), bytes);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureFile,
                         testing::Values("worked_example.dxf", "empty.dxf", "beyond_circle.dxf",
                                         "beyond_circle_on_corner.dxf", "beyond_every_kind.dxf", "beyond_line.dxf",
                                         "beyond_line_loop.dxf", "beyond_line_strip.dxf", "beyond_rectangle.dxf",
                                         "touching_the_edges.dxf"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Test names may not hold a dot, and GoogleTest advises against
                             // underscores: beyond_line.dxf becomes beyondXline.
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             for (char& c : name) c = c == '_' ? 'X' : c;
                             return name;
                         });

TEST(DxfReader, KeepsEachShapesKindColourAndPoints) {
    DrawingStore store;
    AddLine(store, Blue, At(0.25f, 0.5f), At(0.75f, 0.3f));
    AddRect(store, Orange, At(0.9f, 0.8f), At(0.1f, 0.2f));
    AddPolyline(store, Yellow, true, {At(0.1f, 0.1f), At(0.5f, 0.9f), At(0.9f, 0.1f)});
    AddPolyline(store, Green, false, {At(0.3f, 0.3f), At(0.4f, 0.3f)});
    AddCircle(store, Red, At(0.5f, 0.5f), 0.2f);
    AddCircle(store, White, At(0.1f, 0.7f), 0.0f);

    const DxfReadResult result = ReadDxfText(DxfTextOf(store), kName);
    ASSERT_TRUE(result.ok) << result.error;
    const DrawingStore& read = result.store;
    ASSERT_EQ(read.lines.size(), 1u);
    // Colours are compared by address, so the reader must point at the palette's own objects and
    // not at copies.
    EXPECT_EQ(read.lines[0].colour, &Blue);
    // Exact equality can be asked for here because floats from 0.25 to 0.5 are 2^-25 apart, about
    // 0.0000015 when written, so no two share a text and 15.000001 can only be 0.3f.
    EXPECT_EQ(read.lines[0].end.y, 0.3f);
    ASSERT_EQ(read.rects.size(), 1u);
    EXPECT_EQ(read.rects[0].colour, &Orange);
    EXPECT_EQ(read.rects[0].corner.x, 0.9f);
    EXPECT_EQ(read.rects[0].oppositeCorner.y, 0.2f);
    ASSERT_EQ(read.polylines.size(), 2u);
    EXPECT_TRUE(read.polylines[0].closed);
    EXPECT_EQ(read.polylines[0].vertexCount, 3);
    EXPECT_EQ(read.polylines[0].colour, &Yellow);
    EXPECT_FALSE(read.polylines[1].closed);
    EXPECT_EQ(read.polylines[1].colour, &Green);
    ASSERT_EQ(read.circles.size(), 2u);
    EXPECT_EQ(read.circles[0].colour, &Red);
    EXPECT_EQ(read.circles[0].radius, 0.2f);
    EXPECT_EQ(read.circles[1].colour, &White);
    EXPECT_EQ(read.generation.commits, 6u);
    // A store filled by the reader must differ from a new, empty one in its generation too.
    EXPECT_NE(read.generation, DrawingStore().generation);
}

// A line loop through a rectangle's outline, drawn after another loop, stays
// a loop: the writer puts rectangles before every other polyline.
TEST(DxfReader, RectangleShapedLoopAfterAnotherLoopStaysALoop) {
    DrawingStore store;
    AddPolyline(store, Green, false, {At(0.3f, 0.3f), At(0.4f, 0.3f)});
    // These points go round in the order the writer gives a rectangle's corners, so this entity's
    // own text is that of a rectangle. Only the open polyline before it tells the reader
    // otherwise.
    AddPolyline(store, Green, true, {At(0.1f, 0.1f), At(0.2f, 0.1f), At(0.2f, 0.2f), At(0.1f, 0.2f)});
    const DxfReadResult result = ReadDxfText(DxfTextOf(store), kName);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.store.rects.size(), 0u);
    EXPECT_EQ(result.store.polylines.size(), 2u);
}

// Values whose floats several others print alike: tiny ones on both sides of
// zero (the extents reach past the sheet only for what the file says), and
// small circles off the sheet, whose extents come from centre and radius.
TEST(DxfReader, TinyValuesAndSmallCirclesRoundTripByteForByte) {
    DrawingStore store;
    AddLine(store, White, At(-1e-9f, 1e-9f), At(-0.0f, 0.5f));
    // Times 50, -3e-9 is -0.00000015 and is written -0.000000, on the sheet's edge, while -1.1e-8
    // is -0.00000055 and is written -0.000001, past it.
    AddLine(store, White, At(0.5f, -3e-9f), At(4e-8f, -1.1e-8f));
    // Centre 0.617285 less radius 1.172835 reaches about 0.56 left of the sheet, so the lower
    // extent depends on two rounded numbers.
    AddCircle(store, Red, At(0.0123457f, 0.1f), 0.0234567f);
    AddCircle(store, Red, At(-0.01f, 1.0f), 1e-8f);
    const std::string text = DxfTextOf(store);
    const DxfReadResult result = ReadDxfText(text, kName);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(DxfTextOf(result.store), text);
}

// Random drawings with small values near the sheet's edges, where rounding
// decides the extents' last digit: write -> read -> write is the same bytes.
TEST(DxfReader, RandomDrawingsRoundTripByteForByte) {
    std::mt19937 random(2025);
    std::uniform_real_distribution<float> near(-0.05f, 0.05f);
    std::uniform_real_distribution<float> anywhere(-0.5f, 1.5f);
    const PaletteColour* palette[] = {&Red, &Green, &Blue, &White, &Orange, &Yellow};
    // Four ranges with equal chance: around the edges at 0 and at 1, within 0.0000005 of 0 (at
    // most 25 steps of the last written decimal), and anywhere up to half a sheet outside.
    auto value = [&] {
        switch (random() % 4) {
            case 0: return near(random);
            case 1: return 1.0f + near(random);
            case 2: return near(random) * 1e-5f;
            default: return anywhere(random);
        }
    };
    for (int drawing = 0; drawing < 300; ++drawing) {
        DrawingStore store;
        for (int shape = 0; shape < 12; ++shape) {
            const PaletteColour& colour = *palette[random() % 6];
            switch (random() % 4) {
                case 0: AddLine(store, colour, At(value(), value()), At(value(), value())); break;
                case 1: AddRect(store, colour, At(value(), value()), At(value(), value())); break;
                case 2: AddPolyline(store, colour, random() % 2 == 0, {At(value(), value()), At(value(), value())}); break;
                default: AddCircle(store, colour, At(value(), value()), std::fabs(value())); break;
            }
        }
        const std::string text = DxfTextOf(store);
        const DxfReadResult result = ReadDxfText(text, kName);
        ASSERT_TRUE(result.ok) << "drawing " << drawing << ": " << result.error;
        ASSERT_EQ(DxfTextOf(result.store), text) << "drawing " << drawing;
    }
}

// A large drawing in every kind of shape.
DrawingStore LargeDrawing(int shapes) {
    DrawingStore store;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> anywhere(-0.2f, 1.2f);
    const PaletteColour* palette[] = {&Red, &Green, &Blue, &White, &Orange, &Yellow};
    for (int shape = 0; shape < shapes; ++shape) {
        const PaletteColour& colour = *palette[shape % 6];
        const Point a = At(anywhere(random), anywhere(random));
        const Point b = At(anywhere(random), anywhere(random));
        switch (shape % 5) {
            case 0: AddLine(store, colour, a, b); break;
            case 1: AddRect(store, colour, a, b); break;
            case 2: AddPolyline(store, colour, true, {a, b, At(anywhere(random), anywhere(random))}); break;
            case 3: AddPolyline(store, colour, false, {a, b}); break;
            default: AddCircle(store, colour, a, std::fabs(b.x) / 4); break;
        }
    }
    return store;
}

TEST(DxfReader, TwentyThousandShapesRoundTripByteForByte) {
    const std::string text = DxfTextOf(LargeDrawing(20000));
    const DxfReadResult result = ReadDxfText(text, kName);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(ShapeCount(result.store), 20000u);
    EXPECT_EQ(DxfTextOf(result.store), text);
}

// One digit changed near the end of a large file refuses the whole of it.
TEST(DxfReader, TwentyThousandShapesWithOneDigitChangedAreRefusedWhole) {
    std::string text = DxfTextOf(LargeDrawing(20000));
    // Searching back from 40 characters before the end passes over the closing ENDSEC and EOF
    // lines (17 characters) and lands in the last circle.
    const std::size_t digit = text.find_last_of("123456789", text.size() - 40);
    // The new digit differs from the old one and is not 0, so the line keeps its length and form.
    text[digit] = text[digit] == '1' ? '2' : '1';
    const DxfReadResult result = ReadDxfText(text, kName);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(ShapeCount(result.store), 0u);
    EXPECT_NE(result.error.find("\"kept.dxf\", line "), std::string::npos) << result.error;
}

// ---- Broken files: refused, with the line and what was expected ------------

struct BrokenFile {
    const char* name;
    // Only the first occurrence is replaced, so the text has to be long enough to pick out the
    // intended place.
    const char* replace;  // in the worked example
    const char* with;
    // Counted from 1 in the changed text, and the line the reader reports, which can come after
    // the place of the change.
    int line;
    const char* message;  // part of the error
};

// GoogleTest calls this to print a case; without it the struct's raw bytes would appear in the
// output.
void PrintTo(const BrokenFile& file, std::ostream* out) { *out << file.name; }

class BrokenFileRead : public testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenFileRead, IsRefusedNamingTheLineAndWhatWasExpected) {
    std::string text = FixtureBytes("worked_example.dxf");
    const std::size_t at = text.find(GetParam().replace);
    // A fixture that no longer holds the text is reported here; replace at npos would throw.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(GetParam().replace).size(), GetParam().with);
    const DxfReadResult result = ReadDxfText(text, kName);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(ShapeCount(result.store), 0u);
    const std::string where = "\"kept.dxf\", line " + std::to_string(GetParam().line) + ": ";
    EXPECT_EQ(result.error.rfind(where, 0), 0u) << result.error;
    EXPECT_NE(result.error.find(GetParam().message), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFileRead,
    testing::Values(
        BrokenFile{"OtherVersion", "AC1006", "AC1009", 8, "expected \"AC1006\", found \"AC1009\""},
        BrokenFile{"LineFeedsOnly", "0\r\nSECTION\r\n2\r\nHEADER\r\n", "0\nSECTION\n2\nHEADER\n", 1,
                   "expected group code 0"},
        BrokenFile{"WrongExtents", "9\r\n$EXTMAX\r\n10\r\n50\r\n", "9\r\n$EXTMAX\r\n10\r\n51\r\n", 18,
                   "expected \"50\", found \"51\""},
        BrokenFile{"TablesSection", "2\r\nBLOCKS", "2\r\nTABLES", 42, "expected \"BLOCKS\", found \"TABLES\""},
        BrokenFile{"TextEntity", "0\r\nLINE", "0\r\nTEXT", 50, "expected LINE, POLYLINE, CIRCLE or ENDSEC"},
        BrokenFile{"LayerSeven", "0\r\nLINE\r\n8\r\n2", "0\r\nLINE\r\n8\r\n7", 52, "layers, 1 to 6, found \"7\""},
        BrokenFile{"ColourOfAnotherLayer", "8\r\n2\r\n62\r\n7", "8\r\n2\r\n62\r\n1", 54,
                   "expected \"7\", the colour of layer 2, found \"1\""},
        BrokenFile{"OtherLineType", "CONTINUOUS", "DASHED", 56, "expected \"CONTINUOUS\""},
        BrokenFile{"ShortNumber", "12.500000", "12.5", 58, "six decimals"},
        BrokenFile{"ChangedDigit", "15.000001", "15.000003", 64, "a drawing point can have"},
        BrokenFile{"VertexOnAnotherLayer", "0\r\nVERTEX\r\n8\r\n1", "0\r\nVERTEX\r\n8\r\n3", 80,
                   "expected \"1\", found \"3\""},
        BrokenFile{"MissingSeqend", "0\r\nSEQEND\r\n8\r\n0\r\n", "", 102, "expected VERTEX or SEQEND"},
        BrokenFile{"OpenFlagTwo", "70\r\n0", "70\r\n2", 76, "expected the flags 0 (open) or 1 (closed)"},
        BrokenFile{"CircleBeforeLine", "0\r\nLINE", "0\r\nCIRCLE\r\n8\r\n6\r\n62\r\n1\r\n6\r\nCONTINUOUS\r\n10\r\n"
                   "1.000000\r\n20\r\n1.000000\r\n40\r\n1.000000\r\n0\r\nLINE", 64, "found a LINE after a CIRCLE"},
        BrokenFile{"NothingAfterEntities", "0\r\nEOF", "", 121, "the file ends before this line"},
        BrokenFile{"LineEndAfterEof", "0\r\nEOF", "0\r\nEOF\r\n", 122, "expected the file to end after \"EOF\""},
        BrokenFile{"ByteAfterEof", "0\r\nEOF", "0\r\nEOF ", 122, "expected \"EOF\", found \"EOF \""}),
    [](const testing::TestParamInfo<BrokenFile>& info) { return info.param.name; });

TEST(DxfReader, EmptyFileIsRefused) {
    const DxfReadResult result = ReadDxfText("", kName);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("the file is empty"), std::string::npos) << result.error;
}

// Every proper prefix of a file is refused, and says where it ends.
TEST(DxfReader, TruncationAtEveryByteIsRefused) {
    const std::string text = FixtureBytes("worked_example.dxf");
    // Starts with the empty text and ends one byte short. The file has no line end after EOF, so
    // even a last line of "EO" must be refused.
    for (std::size_t size = 0; size < text.size(); ++size) {
        const DxfReadResult result = ReadDxfText(text.substr(0, size), kName);
        ASSERT_FALSE(result.ok) << "read " << size << " of " << text.size() << " bytes";
        EXPECT_EQ(ShapeCount(result.store), 0u);
        EXPECT_EQ(result.error.rfind("\"kept.dxf\", line ", 0), 0u) << result.error;
    }
    EXPECT_TRUE(ReadDxfText(text, kName).ok);  // the whole file is read: the control
}

// Files changed at random (bytes replaced, removed, doubled, lines swapped):
// each is refused, or reads to shapes that write it back byte for byte.
TEST(DxfReader, FuzzedFilesAreRefusedOrReadExactly) {
    const std::vector<std::string> seeds = {FixtureBytes("worked_example.dxf"), FixtureBytes("beyond_every_kind.dxf"),
                                            FixtureBytes("beyond_rectangle.dxf"), FixtureBytes("empty.dxf")};
    for (const std::string& seed : seeds) ASSERT_TRUE(ReadDxfText(seed, kName).ok);  // the control
    std::mt19937 random(1225);
    // Made of characters that occur in DXF text, so a changed line can still look like a number,
    // code or keyword; the default case below adds bytes of any value.
    const std::string alphabet = "0123456789.-\r\n ELINPOYCVRTXSQDAB$";
    for (int round = 0; round < 20000; ++round) {
        std::string text = seeds[random() % seeds.size()];
        const int changes = 1 + static_cast<int>(random() % 3);
        // The check for empty text keeps the modulus below from being zero.
        for (int change = 0; change < changes && !text.empty(); ++change) {
            const std::size_t at = random() % text.size();
            switch (random() % 5) {
                case 0: text[at] = alphabet[random() % alphabet.size()]; break;
                case 1: text.erase(at, 1 + random() % 4); break;
                case 2: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
                case 3: text.insert(at, text.substr(at, 1 + random() % 30)); break;
                default: text[at] = static_cast<char>(random() % 256); break;
            }
        }
        // Changes can cancel out or give another valid drawing, so being read is no failure as
        // long as the same text comes back.
        ExpectRefusedOrExact(text, "round " + std::to_string(round));
        // The helper uses EXPECT, which does not stop the loop; this ends the test after the first
        // bad round.
        if (HasFailure()) return;
    }
}

}  // namespace
