#pragma once

#include <cstddef>
#include <string>

// The most characters FormatSixDecimals writes: a sign, the 309 digits of the
// integer part of the largest double, the point and six decimals.
inline constexpr std::size_t kMaxSixDecimalsLength = 1 + 309 + 1 + 6;

// Writes `value` in fixed notation with exactly six decimals: a minus sign when
// the sign bit is set (so -0.0 and tiny negatives give "-0.000000", as %f
// does), the integer part without leading zeros (a single 0 below one), a
// point and six digits. Never an exponent, a plus sign or padding, and never a
// comma: the result does not depend on the locale.
//
// The value is rounded on its exact binary value to the nearest multiple of
// 0.000001; a value exactly halfway between two of them goes away from zero
// (0.1953125 gives "0.195313", where printf would take the even "0.195312").
// NaN gives "nan" and infinities "inf" and "-inf".
//
// Writes at most kMaxSixDecimalsLength characters from `out`, no terminating
// NUL, and returns the position after the last one.
char* FormatSixDecimals(double value, char* out);

// The same text as a string.
std::string SixDecimals(double value);

// The number the text of FormatSixDecimals(value) stands for, as a double
// that depends on that text alone: two values written alike give the same
// result, with the same sign (so tiny negatives give -0.0). Whatever is
// computed from written values through it (the file's extents) is the same
// for any value that writes the same text.
double WrittenValue(double value);
