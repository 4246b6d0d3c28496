#include "export/dxf_groups.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

#include "export/dxf_number.h"

namespace {

constexpr std::size_t kMaxIntegerLength = 11;  // "-2147483648"
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kMaxCodeLine = kMaxIntegerLength + kLineEnd.size();

char* WriteLineEnd(char* out) { return std::copy(kLineEnd.begin(), kLineEnd.end(), out); }

// Most group codes, layers and colour numbers have one digit.
char* WriteInteger(int value, char* out) {
    if (value >= 0 && value < 10) {
        *out = static_cast<char>('0' + value);
        return out + 1;
    }
    return std::to_chars(out, out + kMaxIntegerLength, value).ptr;
}

char* WriteCodeLine(int code, char* out) { return WriteLineEnd(WriteInteger(code, out)); }

// A large drawing's text is tens of megabytes, written once from start to
// end. Faulting that in 4 KiB pages took about a third of the time spent
// building it; asking for 2 MiB pages on the whole 2 MiB blocks in the buffer,
// before it is first touched, removes nearly all of that. Only advice: where
// the system does not follow it, the buffer simply gets small pages; Windows
// gives no such advice for ordinary memory, so there it asks for nothing.
void AskForHugePages([[maybe_unused]] char* buffer, [[maybe_unused]] std::size_t size) {
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

}  // namespace

DxfGroupWriter::DxfGroupWriter(std::size_t expectedSize) {
    text_.reserve(expectedSize);
    AskForHugePages(text_.data(), expectedSize);
    text_.resize(expectedSize);
}

void DxfGroupWriter::Grow(std::size_t bytes) { text_.resize(std::max(2 * text_.size(), used_ + bytes)); }

void DxfGroupWriter::Text(int code, std::string_view value) {
    char* out = WriteCodeLine(code, Room(kMaxCodeLine + value.size() + kLineEnd.size()));
    out = std::copy(value.begin(), value.end(), out);
    Written(WriteLineEnd(out));
}

void DxfGroupWriter::Integer(int code, int value) {
    char* out = WriteCodeLine(code, Room(2 * kMaxCodeLine));
    out = WriteInteger(value, out);
    Written(WriteLineEnd(out));
}

void DxfGroupWriter::Real(int code, double value) {
    char* out = WriteCodeLine(code, Room(kMaxCodeLine + kMaxSixDecimalsLength + kLineEnd.size()));
    out = FormatSixDecimals(value, out);
    Written(WriteLineEnd(out));
}

void DxfGroupWriter::LastText(int code, std::string_view value) {
    char* out = WriteCodeLine(code, Room(kMaxCodeLine + value.size()));
    Written(std::copy(value.begin(), value.end(), out));
}

std::string DxfGroupWriter::Take() {
    text_.resize(used_);
    used_ = 0;
    return std::exchange(text_, std::string());
}
