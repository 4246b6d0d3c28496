/*
 * Tests SixDecimals in two ways: against a table of chosen values with their expected text, and
 * against a second, slower calculation on exact decimal digits. ExpandExactly uses BigDecimal to
 * turn a finite double into all its digits, ReferenceSixDecimals rounds those as a string, and
 * ExpectMatchesReference compares both results for a list of values. The random tests differ in
 * how they build that list, and their generators have fixed seeds.
 */
#include "export/dxf_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// ---- Values and their text ------------------------------------------------

struct NumberCase {
    const char* name;
    double value;
    const char* text;
};

class SixDecimalsText : public testing::TestWithParam<NumberCase> {};

TEST_P(SixDecimalsText, IsExactlyRounded) {
    EXPECT_EQ(SixDecimals(GetParam().value), GetParam().text);
}

// A drawing value as stored (single precision) and written (times 50).
double Written(float stored) { return static_cast<double>(stored) * 50.0; }

// Written values show the error of the stored float, not of the rounding: 0.3f holds about
// 0.3000000119, which times 50 is 15.000000596 and rounds to 15.000001.
INSTANTIATE_TEST_SUITE_P(
    Values, SixDecimalsText,
    testing::Values(
        NumberCase{"Zero", Written(0.0f), "0.000000"},
        NumberCase{"Quarter", Written(0.25f), "12.500000"},
        NumberCase{"One", Written(1.0f), "50.000000"},
        NumberCase{"SinglePoint3", Written(0.3f), "15.000001"},
        NumberCase{"SinglePoint9", Written(0.9f), "44.999999"},
        NumberCase{"SingleTenth", Written(0.1f), "5.000000"},
        NumberCase{"SingleSeventh", Written(0.7f), "34.999999"},
        // The only values exactly halfway between two six-decimal numbers are
        // the odd multiples of 1/128; they all go away from zero.
        NumberCase{"HalfOneOver256", Written(1.0f / 256), "0.195313"},
        NumberCase{"HalfOneOver128", 1.0 / 128, "0.007813"},
        NumberCase{"HalfThreeOver128", 3.0 / 128, "0.023438"},
        NumberCase{"Half127Over128", 127.0 / 128, "0.992188"},
        NumberCase{"HalfLarge", 1e9 + 1.0 / 128, "1000000000.007813"},
        NumberCase{"HalfNegative", -25.0 / 128, "-0.195313"},
        NumberCase{"JustBelowHalf", std::nextafter(0.1953125, 0.0), "0.195312"},
        NumberCase{"JustAboveHalf", std::nextafter(0.1953125, 1.0), "0.195313"},
        NumberCase{"JustBelowNegativeHalf", std::nextafter(-0.1953125, 0.0), "-0.195312"},
        // Decimal "halves" that binary cannot hold exactly fall to either side.
        NumberCase{"DecimalHalfHeldBelow", 0.1234565, "0.123456"},
        NumberCase{"DecimalHalfHeldAbove", 0.0000025, "0.000003"},
        NumberCase{"CarryIntoUnits", 0.9999995, "1.000000"},
        NumberCase{"CarryIntoTens", 49.9999999, "50.000000"},
        NumberCase{"NoCarryBelowHalf", 9.9999995, "9.999999"},
        NumberCase{"Negative", Written(-0.3f), "-15.000001"},
        NumberCase{"NegativeZero", -0.0, "-0.000000"},
        NumberCase{"TinyNegative", -5e-7, "-0.000000"},
        NumberCase{"SmallestSubnormal", std::numeric_limits<double>::denorm_min(), "0.000000"},
        NumberCase{"HalfUlpAt2Pow51", 2251799813685248.5, "2251799813685248.500000"},
        NumberCase{"Below2Pow64", 18446744073709549568.0, "18446744073709549568.000000"},
        NumberCase{"At2Pow64", 18446744073709551616.0, "18446744073709551616.000000"},
        NumberCase{"TenPow23", 1e23, "99999999999999991611392.000000"},
        NumberCase{"Largest", DBL_MAX,
                   "17976931348623157081452742373170435679807056752584499659891747680315726078"
                   "00285387605895586327668781715404589535143824642343213268894641827684675467"
                   "03537516986049910576551282076245490090389328944075868508455133942304583236"
                   "90322294816580855933212334827479782620414472316873817718091929988125040402"
                   "6184124858368.000000"},
        NumberCase{"Infinity", std::numeric_limits<double>::infinity(), "inf"},
        NumberCase{"NegativeInfinity", -std::numeric_limits<double>::infinity(), "-inf"},
        NumberCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), "nan"}),
    [](const testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

// ---- Random values against an exact decimal expansion ----------------------

// An unsigned integer in base 10^9 limbs, least significant first: enough
// arithmetic to expand any double into all of its decimal digits.
class BigDecimal {
public:
    // The loop runs once even for zero, so there is at least one limb and Digits can read the last
    // one.
    explicit BigDecimal(std::uint64_t value) {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
            value /= kBase;
        } while (value != 0);
    }

    // Works up from the lowest limb. A limb below 10^9 times a 32-bit factor, plus the carry,
    // stays below 2^64. The factor must not be zero, or zero limbs would stay on top and Digits
    // would print leading zeros.
    void MultiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % kBase);
            carry = product / kBase;
        }
        // The carry left over can reach the factor less one, which for 5^13 is 1220703124 and
        // needs two limbs, hence a loop.
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }

    // The top limb prints as it is and each lower one is padded to nine digits: limbs 5 and 1,
    // lowest first, give "1" and "000000005", so 1000000005.
    std::string Digits() const {
        std::string digits = std::to_string(limbs_.back());
        for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
            const std::string part = std::to_string(*limb);
            digits += std::string(9 - part.size(), '0') + part;
        }
        return digits;
    }

private:
    static constexpr std::uint64_t kBase = 1'000'000'000;
    std::vector<std::uint32_t> limbs_;
};

// Every decimal digit of |value|: integer part and the complete fraction.
struct ExactDecimal {
    std::string integer;
    std::string fraction;
};

// Needs a finite value; the random tests leave out infinities and NaN. Zero works: its significand
// is 0 and its digits become "0" and 53 zeros.
ExactDecimal ExpandExactly(double value) {
    int exponent = 0;
    const double mantissa = std::frexp(std::fabs(value), &exponent);
    // |value| = significand * 2^(exponent - 53), significand a 53-bit integer.
    const auto significand = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    int power = exponent - 53;
    BigDecimal number(significand);
    if (power >= 0) {
        for (; power >= 16; power -= 16) number.MultiplyBy(1u << 16);
        number.MultiplyBy(1u << power);
        return {number.Digits(), ""};
    }
    // significand / 2^k = significand * 5^k / 10^k
    const int decimals = -power;
    int fives = decimals;
    // 5^13 is the largest power of five that fits the 32-bit factor.
    for (; fives >= 13; fives -= 13) number.MultiplyBy(1220703125u);  // 5^13
    for (; fives > 0; --fives) number.MultiplyBy(5);
    std::string digits = number.Digits();
    // Too few digits means a value below one, so zeros go in front until one digit is left for the
    // integer part. For 1/128 decimals is 59 and the product has 57 digits; three zeros make 60,
    // which split into "0" and "0078125" followed by zeros.
    if (digits.size() <= static_cast<std::size_t>(decimals)) {
        digits.insert(0, decimals + 1 - digits.size(), '0');
    }
    const std::size_t split = digits.size() - decimals;
    return {digits.substr(0, split), digits.substr(split)};
}

// Six decimals, rounded half away from zero on the exact expansion: round the
// magnitude up exactly when the seventh decimal is 5 or more.
std::string ReferenceSixDecimals(double value) {
    ExactDecimal exact = ExpandExactly(value);
    // Large values have no fraction at all, and the seventh decimal is read below.
    exact.fraction.resize(std::max<std::size_t>(exact.fraction.size(), 7), '0');
    // A leading '0' takes a carry out of the integer part ("9.9999995" is
    // "10.000000") and goes again when none came: built by appending, since
    // GCC 12 at -O3 takes an insert at the front for an overlapping copy.
    std::string text;
    // Taken from the sign bit, not from a comparison with zero, so -0.0 gives "-0.000000".
    if (std::signbit(value)) text += '-';
    const std::size_t firstDigit = text.size();
    text += '0';
    text += exact.integer;
    text += '.';
    text += exact.fraction.substr(0, 6);
    if (exact.fraction[6] >= '5') {
        // The carry stops at the leading '0' at the latest. That also ends the loop for positive
        // values, where firstDigit is 0 and an unsigned position cannot fall below it.
        for (std::size_t position = text.size() - 1; position >= firstDigit; --position) {
            if (text[position] == '.') continue;
            if (text[position] != '9') {
                ++text[position];
                break;
            }
            text[position] = '0';
        }
    }
    // 0.9999995 goes from "00.999999" to "01.000000" and loses one zero here; 0.5 is "00.500000"
    // and keeps the zero of its integer part.
    if (text[firstDigit] == '0') text.erase(firstDigit, 1);
    return text;
}

std::string Describe(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

// Stops at the first mismatch, so one wrong rounding rule gives one message, not thousands.
void ExpectMatchesReference(const std::vector<double>& values) {
    for (double value : values) {
        ASSERT_EQ(SixDecimals(value), ReferenceSixDecimals(value)) << "for " << Describe(value);
    }
}

float FloatFromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

TEST(SixDecimalsRandom, DrawingValuesMatchExactExpansion) {
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<double> values;
    for (int i = 0; i < 200'000; ++i) values.push_back(Written(unit(random)));
    ExpectMatchesReference(values);
}

TEST(SixDecimalsRandom, AnyFloatTimesFiftyMatchesExactExpansion) {
    std::mt19937_64 random(7);
    std::vector<double> values;
    while (values.size() < 100'000) {
        const float stored = FloatFromBits(static_cast<std::uint32_t>(random()));
        // One bit pattern in 256 is an infinity or NaN, which the reference cannot expand; the
        // loop runs until enough finite values are found.
        if (std::isfinite(stored)) values.push_back(Written(stored));
    }
    ExpectMatchesReference(values);
}

TEST(SixDecimalsRandom, AnyDoubleMatchesExactExpansion) {
    std::mt19937_64 random(11);
    std::vector<double> values;
    while (values.size() < 20'000) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value)) values.push_back(value);
    }
    ExpectMatchesReference(values);
}

TEST(SixDecimalsRandom, ValuesAroundExactHalvesMatchExactExpansion) {
    std::mt19937_64 random(13);
    // Draws k, not the odd number itself; 2k + 1 below is odd, so the quotient is an exact half.
    // With k = 12 that is 25/128 = 0.1953125.
    std::uniform_int_distribution<std::int64_t> oddMultiple(-(std::int64_t{1} << 40), std::int64_t{1} << 40);
    std::uniform_int_distribution<int> steps(-3, 3);
    std::vector<double> values;
    for (int i = 0; i < 50'000; ++i) {
        double value = static_cast<double>(2 * oddMultiple(random) + 1) / 128;
        // Moves up to three neighbouring doubles away, up or down by the sign of step; 0 keeps the
        // exact half. One double below 0.1953125 must give 0.195312, the half itself 0.195313.
        for (int step = steps(random); step != 0; step += step > 0 ? -1 : 1) {
            value = std::nextafter(value, step > 0 ? INFINITY : -INFINITY);
        }
        values.push_back(value);
    }
    ExpectMatchesReference(values);
}

}  // namespace
