/*
 * Works out the exact text of a saved drawing of lines, which tests compare byte for byte with the
 * file. Clicked pixels first become single-precision points, then ExpectedDxf formats each
 * coordinate through DxfNumber and places the entities between fixed sections. No state is kept
 * between calls.
 */
#include "tests/e2e/expected_dxf.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <string_view>

namespace e2e {

namespace {

// A float has 24 significant bits and 50 * 10^6 = 2^7 * 390625 needs 19 more,
// so the long double product below is exact.
static_assert(std::numeric_limits<long double>::digits >= 64,
              "the exact six-decimal arithmetic needs a 64-bit long double mantissa");

void AppendPairs(std::string& text, std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
}

}  // namespace

DrawingPoint DrawingPointOfPixel(int x, int y, int width, int height) {
    // Divides in double and rounds to float once; y is flipped, so in an area 200 pixels high row
    // 0 gives 1 and row 150 gives 0.25.
    return DrawingPoint{static_cast<float>(static_cast<double>(x) / width),
                        static_cast<float>(static_cast<double>(height - y) / height)};
}

SharedFraction LastSharedFraction(int a, int b) {
    // Widths 300 and 450 share 150, giving 149/150: pixel 298 in one and 447 in the other. Coprime
    // widths leave only pixel 0.
    const int common = std::gcd(a, b);
    return {common - 1, common};
}

std::string DxfNumber(float stored) {
    const long double millionths = static_cast<long double>(stored) * 50'000'000.0L;
    const long long rounded = std::llroundl(millionths);  // halves away from zero
    const long long magnitude = std::llabs(rounded);
    std::string decimals = std::to_string(magnitude % 1'000'000);
    // Restores leading zeros lost by to_string: 0.0009765625 gives 48828 millionths, written
    // 0.048828.
    decimals.insert(0, 6 - decimals.size(), '0');
    // The sign comes from the rounded value, so a tiny negative that rounds to zero gets no minus.
    return (rounded < 0 ? "-" : "") + std::to_string(magnitude / 1'000'000) + "." + decimals;
}

std::string ExpectedDxf(const std::vector<ExpectedLine>& lines) {
    std::string text;
    AppendPairs(text, {"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1006",
                       "9", "$EXTMIN", "10", "0", "20", "0",
                       "9", "$EXTMAX", "10", "50", "20", "50",
                       "9", "$LIMMIN", "10", "0", "20", "0",
                       "9", "$LIMMAX", "10", "50", "20", "50",
                       "9", "$TEXTSIZE", "40", "0.2", "0", "ENDSEC"});
    AppendPairs(text, {"0", "SECTION", "2", "BLOCKS", "0", "ENDSEC"});
    AppendPairs(text, {"0", "SECTION", "2", "ENTITIES"});
    for (const ExpectedLine& line : lines) {
        const std::string layer = std::to_string(line.layer);
        const std::string colour = std::to_string(line.colour);
        const std::string x0 = DxfNumber(line.start.x);
        const std::string y0 = DxfNumber(line.start.y);
        const std::string x1 = DxfNumber(line.end.x);
        const std::string y1 = DxfNumber(line.end.y);
        AppendPairs(text, {"0", "LINE", "8", layer, "62", colour, "6", "CONTINUOUS",
                           "10", x0, "20", y0, "11", x1, "21", y1});
    }
    // Appended directly, since AppendPairs would put a CR LF after EOF.
    text += "0\r\nENDSEC\r\n0\r\nEOF";
    return text;
}

}  // namespace e2e
