#include "export/dxf_groups.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "export/dxf_number.h"

// Each pair is put together in a small buffer on the stack and appended in one
// go: one capacity check per pair instead of four.

namespace {

constexpr std::size_t kMaxIntegerLength = 11;  // "-2147483648"
constexpr std::string_view kLineEnd = "\r\n";

char* WriteLineEnd(char* out) { return std::copy(kLineEnd.begin(), kLineEnd.end(), out); }

}  // namespace

DxfGroupWriter::DxfGroupWriter(std::size_t expectedSize) { text_.reserve(expectedSize); }

char* DxfGroupWriter::WriteCode(int code, char* out) {
    out = std::to_chars(out, out + kMaxIntegerLength, code).ptr;
    return WriteLineEnd(out);
}

void DxfGroupWriter::Text(int code, std::string_view value) {
    LastText(code, value);
    text_.append(kLineEnd);
}

void DxfGroupWriter::Integer(int code, int value) {
    char pair[2 * (kMaxIntegerLength + kLineEnd.size())];
    char* out = WriteCode(code, pair);
    out = std::to_chars(out, out + kMaxIntegerLength, value).ptr;
    out = WriteLineEnd(out);
    text_.append(pair, out);
}

void DxfGroupWriter::Real(int code, double value) {
    char pair[kMaxIntegerLength + kMaxSixDecimalsLength + 2 * kLineEnd.size()];
    char* out = WriteCode(code, pair);
    out = FormatSixDecimals(value, out);
    out = WriteLineEnd(out);
    text_.append(pair, out);
}

void DxfGroupWriter::LastText(int code, std::string_view value) {
    char codeLine[kMaxIntegerLength + kLineEnd.size()];
    text_.append(codeLine, WriteCode(code, codeLine));
    text_.append(value);
}

std::string DxfGroupWriter::Take() { return std::exchange(text_, std::string()); }
