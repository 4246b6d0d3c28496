#include "export/dxf_number.h"

#include <algorithm>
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

char* WriteUnsigned(std::uint64_t number, char* out) {
    return std::to_chars(out, out + 20, number).ptr;
}

char* WriteSixDigits(std::uint32_t micros, char* out) {
    for (int i = 5; i >= 0; --i) {
        out[i] = static_cast<char>('0' + micros % 10);
        micros /= 10;
    }
    return out + 6;
}

char* WriteNoDecimals(char* out) {
    *out++ = '.';
    return WriteSixDigits(0, out);
}

// significand * 2^-shift with shift >= 1: a value below 2^52 that may have
// a fraction.
char* WriteWithFraction(std::uint64_t significand, int shift, char* out) {
    std::uint64_t whole = 0;
    std::uint64_t fractionBits = significand;  // the fraction is fractionBits / 2^shift
    if (shift < 64) {
        whole = significand >> shift;
        fractionBits = significand & ((std::uint64_t{1} << shift) - 1);
    }

    // fractionBits * 10^6 stays below 2^73, so from a shift of 75 on it is
    // below half of 2^shift and the six decimals round to zero.
    std::uint32_t micros = 0;
    if (shift <= 74) {
        const unsigned __int128 scaled = static_cast<unsigned __int128>(fractionBits) * kMicrosPerUnit;
        micros = static_cast<std::uint32_t>(scaled >> shift);
        const unsigned __int128 remainder = scaled - (static_cast<unsigned __int128>(micros) << shift);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (remainder >= half) ++micros;  // an exact half goes away from zero, too
        if (micros == kMicrosPerUnit) {
            micros = 0;
            ++whole;
        }
    }

    out = WriteUnsigned(whole, out);
    *out++ = '.';
    return WriteSixDigits(micros, out);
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
