#include "export/dxf_writer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "export/dxf_number.h"
#include "tests/export/test_drawings.h"

namespace {

using Pair = std::pair<int, std::string>;

std::string TextOfPairs(const std::vector<Pair>& pairs) {
    std::string text;
    for (const auto& [code, value] : pairs) text += std::to_string(code) + "\r\n" + value + "\r\n";
    return text;
}

// The pairs of text made of whole pairs, each line ended by CR LF.
std::vector<Pair> PairsOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(lines.size() % 2, 0u) << "the text ends in the middle of a pair";
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) pairs.emplace_back(std::stoi(lines[i]), lines[i + 1]);
    return pairs;
}

// The text between the ENTITIES section's start and its end.
std::string EntitiesOf(const std::string& text) {
    const std::string start = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    const std::string end = "0\r\nENDSEC\r\n0\r\nEOF";
    const std::size_t from = text.find(start);
    if (from == std::string::npos || text.size() < from + start.size() + end.size() ||
        text.compare(text.size() - end.size(), end.size(), end) != 0) {
        ADD_FAILURE() << "no ENTITIES section, or the file does not end with it and EOF";
        return {};
    }
    return text.substr(from + start.size(), text.size() - end.size() - from - start.size());
}

TEST(DxfText, WorkedExampleMatchesFileByteForByte) {
    const std::string expected = FixtureBytes("worked_example.dxf");
    ASSERT_EQ(expected.size(), 657u);
    EXPECT_EQ(DxfTextOf(WorkedExampleStore()), expected);
}

TEST(DxfText, EmptyStoreWritesOnlyTheFrame) {
    const std::string expected = FixtureBytes("empty.dxf");
    ASSERT_EQ(expected.size(), 265u);
    EXPECT_EQ(DxfTextOf(DrawingStore()), expected);
}

TEST(DxfText, PendingVerticesAreNotWritten) {
    DrawingStore store;
    store.pending = {At(0.1f, 0.2f), At(0.3f, 0.4f)};
    EXPECT_EQ(DxfTextOf(store), FixtureBytes("empty.dxf"));
}

// The extents grow to take in shapes past the sheet, written with six
// decimals; a corner still on the sheet's keeps its bare digits, and the
// limits stay the sheet.
class BeyondTheSheetText : public testing::TestWithParam<BeyondTheSheet> {};

TEST_P(BeyondTheSheetText, MatchesFileByteForByte) {
    EXPECT_EQ(DxfTextOf(GetParam().make()), FixtureBytes(GetParam().fixture));
}

INSTANTIATE_TEST_SUITE_P(Drawings, BeyondTheSheetText, testing::ValuesIn(kBeyondTheSheet),
                         [](const testing::TestParamInfo<BeyondTheSheet>& info) { return info.param.name; });

// One shape and the exact entity text it gives.
struct EntityCase {
    const char* name;
    std::function<void(DrawingStore&)> draw;
    std::vector<Pair> pairs;
};

void PrintTo(const EntityCase& c, std::ostream* out) { *out << c.name; }

class EntityText : public testing::TestWithParam<EntityCase> {};

TEST_P(EntityText, IsExactly) {
    DrawingStore store;
    GetParam().draw(store);
    EXPECT_EQ(EntitiesOf(DxfTextOf(store)), TextOfPairs(GetParam().pairs));
}

const std::vector<Pair> kTriangleVertices{
    {0, "VERTEX"}, {8, "5"}, {10, "5.000000"},  {20, "5.000000"},
    {0, "VERTEX"}, {8, "5"}, {10, "25.000000"}, {20, "44.999999"},
    {0, "VERTEX"}, {8, "5"}, {10, "44.999999"}, {20, "5.000000"},
};

std::vector<Pair> Joined(std::vector<std::vector<Pair>> parts) {
    std::vector<Pair> pairs;
    for (auto& part : parts) pairs.insert(pairs.end(), part.begin(), part.end());
    return pairs;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, EntityText,
    testing::Values(
        EntityCase{"Line",
                   [](DrawingStore& s) { AddLine(s, White, At(0.25f, 0.75f), At(0.75f, 0.25f)); },
                   {{0, "LINE"}, {8, "2"}, {62, "7"}, {6, "CONTINUOUS"},
                    {10, "12.500000"}, {20, "37.500000"}, {11, "37.500000"}, {21, "12.500000"}}},
        // Corners as placed: the first corner is right of and below the second.
        EntityCase{"RectangleFromPlacedCorner",
                   [](DrawingStore& s) { AddRect(s, Orange, At(0.75f, 0.25f), At(0.25f, 0.5f)); },
                   {{0, "POLYLINE"}, {8, "4"}, {62, "40"}, {6, "CONTINUOUS"}, {66, "1"}, {70, "1"},
                    {0, "VERTEX"}, {8, "4"}, {10, "37.500000"}, {20, "12.500000"},
                    {0, "VERTEX"}, {8, "4"}, {10, "12.500000"}, {20, "12.500000"},
                    {0, "VERTEX"}, {8, "4"}, {10, "12.500000"}, {20, "25.000000"},
                    {0, "VERTEX"}, {8, "4"}, {10, "37.500000"}, {20, "25.000000"},
                    {0, "SEQEND"}, {8, "0"}}},
        EntityCase{"LineLoopIsClosed",
                   [](DrawingStore& s) {
                       AddPolyline(s, Blue, true, {At(0.1f, 0.1f), At(0.5f, 0.9f), At(0.9f, 0.1f)});
                   },
                   Joined({{{0, "POLYLINE"}, {8, "5"}, {62, "170"}, {6, "CONTINUOUS"}, {66, "1"}, {70, "1"}},
                           kTriangleVertices,
                           {{0, "SEQEND"}, {8, "0"}}})},
        EntityCase{"LineStripIsOpen",
                   [](DrawingStore& s) {
                       AddPolyline(s, Blue, false, {At(0.1f, 0.1f), At(0.5f, 0.9f), At(0.9f, 0.1f)});
                   },
                   Joined({{{0, "POLYLINE"}, {8, "5"}, {62, "170"}, {6, "CONTINUOUS"}, {66, "1"}, {70, "0"}},
                           kTriangleVertices,
                           {{0, "SEQEND"}, {8, "0"}}})},
        EntityCase{"SingleVertexPolyline",
                   [](DrawingStore& s) { AddPolyline(s, Yellow, false, {At(1.0f, 0.0f)}); },
                   {{0, "POLYLINE"}, {8, "3"}, {62, "50"}, {6, "CONTINUOUS"}, {66, "1"}, {70, "0"},
                    {0, "VERTEX"}, {8, "3"}, {10, "50.000000"}, {20, "0.000000"},
                    {0, "SEQEND"}, {8, "0"}}},
        EntityCase{"Circle",
                   [](DrawingStore& s) { AddCircle(s, Green, At(0.5f, 1.0f / 256), 0.9f); },
                   {{0, "CIRCLE"}, {8, "1"}, {62, "90"}, {6, "CONTINUOUS"},
                    {10, "25.000000"}, {20, "0.195313"}, {40, "44.999999"}}}),
    [](const testing::TestParamInfo<EntityCase>& info) { return info.param.name; });

TEST(DxfText, EntitiesComeKindByKindEachInCommitOrder) {
    DrawingStore store;
    AddCircle(store, Green, At(0.5f, 0.5f), 0.1f);
    AddPolyline(store, Blue, true, {At(0.1f, 0.1f)});
    AddRect(store, Yellow, At(0.1f, 0.1f), At(0.2f, 0.2f));
    AddLine(store, White, At(0.1f, 0.1f), At(0.2f, 0.2f));
    AddCircle(store, White, At(0.5f, 0.5f), 0.2f);
    AddPolyline(store, Red, false, {At(0.1f, 0.1f), At(0.2f, 0.2f)});
    AddRect(store, Orange, At(0.1f, 0.1f), At(0.2f, 0.2f));
    AddLine(store, Green, At(0.1f, 0.1f), At(0.2f, 0.2f));

    // Each entity's kind and layer, leaving out vertices and end markers.
    std::vector<std::string> entities;
    const std::vector<Pair> pairs = PairsOf(EntitiesOf(DxfTextOf(store)));
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
        if (pairs[i].first == 0 && pairs[i].second != "VERTEX" && pairs[i].second != "SEQEND") {
            entities.push_back(pairs[i].second + " " + pairs[i + 1].second);
        }
    }
    EXPECT_EQ(entities, (std::vector<std::string>{"LINE 2", "LINE 1", "POLYLINE 3", "POLYLINE 4",
                                                   "POLYLINE 5", "POLYLINE 6", "CIRCLE 1", "CIRCLE 2"}));
}

// The text is sized ahead for values of drawing size; values far outside the
// drawing area take more room than planned, and the text must grow intact.
TEST(DxfText, GrowsForValuesFarOutsideTheDrawingArea) {
    constexpr int kLines = 200;
    DrawingStore store;
    for (int i = 0; i < kLines; ++i) AddLine(store, Red, At(FLT_MAX, -FLT_MAX), At(0.5f, FLT_MAX));
    const std::string largest = "17014117331926442990585209174225846272000.000000";
    std::string expected;
    for (int i = 0; i < kLines; ++i) {
        expected += TextOfPairs({{0, "LINE"}, {8, "6"}, {62, "1"}, {6, "CONTINUOUS"},
                                 {10, largest}, {20, "-" + largest}, {11, "25.000000"}, {21, largest}});
    }
    EXPECT_EQ(EntitiesOf(DxfTextOf(store)), expected);
}

// GUI toolkits switch the process to the user's locale; a German one makes
// printf write decimal commas. Windows' C run-time names its locales its own
// way.
#if defined(_WIN32)
constexpr const char* kGermanLocale = "German_Germany.1252";
#else
constexpr const char* kGermanLocale = "de_DE.UTF-8";
#endif

TEST(DxfText, IsTheSameUnderACommaLocale) {
    const std::string expected = FixtureBytes("worked_example.dxf");
    if (std::setlocale(LC_ALL, kGermanLocale) == nullptr) {
        GTEST_SKIP() << "the " << kGermanLocale << " locale is not installed; scripts/setup.sh generates it";
    }
    char printed[32];
    std::snprintf(printed, sizeof printed, "%f", 12.5);
    const std::string text = DxfTextOf(WorkedExampleStore());
    std::setlocale(LC_ALL, "C");

    ASSERT_STREQ(printed, "12,500000") << "the locale did not switch to decimal commas";
    EXPECT_EQ(text, expected);
}

}  // namespace

namespace {

// A tiny negative value is written "-0.000000": the file's shapes then do not
// reach past the sheet's 0, and neither do its extents. The header follows
// from the text of the entities alone.
TEST(DxfText, ExtentsTakeTheValuesAsWritten) {
    DrawingStore store;
    AddLine(store, White, At(-1e-9f, 0.5f), At(0.5f, -1e-9f));
    const std::string text = DxfTextOf(store);
    EXPECT_NE(text.find("10\r\n-0.000000\r\n"), std::string::npos);
    EXPECT_NE(text.find("9\r\n$EXTMIN\r\n10\r\n0\r\n20\r\n0\r\n"), std::string::npos) << text.substr(0, 120);
}

// Circles whose centres write the same text have the same extents, though
// their floats differ: the centre less the radius is taken as written.
TEST(DxfText, CirclesWrittenAlikeHaveTheSameExtents) {
    const float x = -0.0123457f;
    const float radius = 0.0234567f;
    DrawingStore first;
    AddCircle(first, Red, At(x, 0.5f), radius);
    int alike = 0;
    for (float other = std::nextafter(x, 1.0f); SixDecimals(other * 50.0) == SixDecimals(x * 50.0);
         other = std::nextafter(other, 1.0f)) {
        DrawingStore second;
        AddCircle(second, Red, At(other, 0.5f), radius);
        EXPECT_EQ(DxfTextOf(second), DxfTextOf(first)) << "centre " << other;
        ++alike;
    }
    EXPECT_GT(alike, 1);  // the control: other floats write that centre alike
}

}  // namespace
