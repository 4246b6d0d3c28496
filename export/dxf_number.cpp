#include "export/dxf_number.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

// Every finite double is exactly significand * 2^exponent with integers
// significand < 2^53 and exponent >= -1074. Rounding it to six decimals is
// rounding significand * 10^6 / 2^-exponent to an integer, which integer
// arithmetic does exactly; doing it on the bits avoids both printf's rounding
// of halves to even and its locale, and is several times faster.

namespace {

constexpr std::uint64_t kMicrosPerUnit = 1'000'000;
constexpr int kSignificandBits = 52;
constexpr int kExponentBias = 1075;  // IEEE bias 1023 plus the 52 fraction bits

// "00" to "99": two digits per lookup halve the divisions.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int n = 0; n < 100; ++n) {
        pairs[2 * n] = static_cast<char>('0' + n / 10);
        pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

char* WriteTwoDigits(std::uint32_t number, char* out) {
    out[0] = kDigitPairs[2 * number];
    out[1] = kDigitPairs[2 * number + 1];
    return out + 2;
}

char* WriteUnsigned(std::uint64_t number, char* out) {
    // Drawing values stay below 100; everything else takes the general way.
    if (number < 10) {
        *out = static_cast<char>('0' + number);
        return out + 1;
    }
    if (number < 100) return WriteTwoDigits(static_cast<std::uint32_t>(number), out);
    return std::to_chars(out, out + 20, number).ptr;
}

char* WriteSixDigits(std::uint32_t micros, char* out) {
    out = WriteTwoDigits(micros / 10'000, out);
    out = WriteTwoDigits(micros / 100 % 100, out);
    return WriteTwoDigits(micros % 100, out);
}

char* WriteNoDecimals(char* out) {
    *out++ = '.';
    return WriteSixDigits(0, out);
}

// A value's six-decimal rounding: its whole part and its millionths.
struct Rounded {
    std::uint64_t whole;
    std::uint32_t micros;
};

// significand * 2^-shift with shift >= 1, a value below 2^52 that may have
// a fraction, rounded to six decimals.
Rounded RoundedToSixDecimals(std::uint64_t significand, int shift) {
    std::uint64_t whole = 0;
    std::uint64_t fractionBits = significand;  // the fraction is fractionBits / 2^shift
    if (shift < 64) {
        whole = significand >> shift;
        fractionBits = significand & ((std::uint64_t{1} << shift) - 1);
    }

    // micros = fractionBits * 10^6 / 2^shift, rounded: the remainder is at
    // least half of 2^shift exactly when bit shift-1 of the product is set,
    // so shifting one bit less, adding 1 and dropping the last bit rounds,
    // exact halves away from zero. The product stays below 2^73, so from a
    // shift of 75 on it is below half and the six decimals are zero.
    std::uint32_t micros = 0;
    if (shift <= 74) {
        const unsigned __int128 scaled = static_cast<unsigned __int128>(fractionBits) * kMicrosPerUnit;
        micros = static_cast<std::uint32_t>(((scaled >> (shift - 1)) + 1) >> 1);
        if (micros == kMicrosPerUnit) {  // rounded up to the next whole number
            micros = 0;
            ++whole;
        }
    }
    return {whole, micros};
}

char* WriteWithFraction(std::uint64_t significand, int shift, char* out) {
    const Rounded rounded = RoundedToSixDecimals(significand, shift);
    out = WriteUnsigned(rounded.whole, out);
    *out++ = '.';
    return WriteSixDigits(rounded.micros, out);
}

// significand * 2^exponent with exponent >= 0: a whole number of at least 2^52.
char* WriteWholeNumber(double magnitude, std::uint64_t significand, int exponent, char* out) {
    if (exponent <= 64 - (kSignificandBits + 1)) {  // below 2^64
        out = WriteUnsigned(significand << exponent, out);
    } else {
        // Beyond 64 bits; with a precision given, to_chars writes the exact
        // decimal value, and a whole number has nothing to round.
        out = std::to_chars(out, out + 309, magnitude, std::chars_format::fixed, 0).ptr;
    }
    return WriteNoDecimals(out);
}

}  // namespace

char* FormatSixDecimals(double value, char* out) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biasedExponent = static_cast<int>((bits >> kSignificandBits) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << kSignificandBits) - 1);

    if (biasedExponent == 0x7ff) {  // no number: nothing to round
        const std::string_view word = fraction != 0 ? "nan" : negative ? "-inf" : "inf";
        return std::copy(word.begin(), word.end(), out);
    }

    if (negative) *out++ = '-';
    if (biasedExponent == 0) {  // subnormal or zero
        return WriteWithFraction(fraction, kExponentBias - 1, out);
    }
    const std::uint64_t significand = fraction | (std::uint64_t{1} << kSignificandBits);
    const int exponent = biasedExponent - kExponentBias;
    if (exponent >= 0) return WriteWholeNumber(std::fabs(value), significand, exponent, out);
    return WriteWithFraction(significand, -exponent, out);
}

std::string SixDecimals(double value) {
    char text[kMaxSixDecimalsLength];
    return std::string(text, FormatSixDecimals(value, text));
}

double WrittenValue(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biasedExponent = static_cast<int>((bits >> kSignificandBits) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << kSignificandBits) - 1);
    if (biasedExponent == 0x7ff) return value;
    Rounded rounded{};
    if (biasedExponent == 0) {
        rounded = RoundedToSixDecimals(fraction, kExponentBias - 1);
    } else {
        const int exponent = biasedExponent - kExponentBias;
        if (exponent >= 0) return value;  // a whole number: nothing to round
        rounded = RoundedToSixDecimals(fraction | (std::uint64_t{1} << kSignificandBits), -exponent);
    }
    const double magnitude =
        static_cast<double>(rounded.whole) + static_cast<double>(rounded.micros) / static_cast<double>(kMicrosPerUnit);
    return std::signbit(value) ? -magnitude : magnitude;
}
