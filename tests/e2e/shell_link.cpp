#include "tests/e2e/shell_link.h"

#include <cstdint>

namespace e2e {

namespace {

// The header's flags: which optional parts follow it, in this order.
constexpr std::uint32_t kHasTargetIdList = 0x01;
constexpr std::uint32_t kHasLinkInfo = 0x02;
constexpr std::uint32_t kHasName = 0x04;
constexpr std::uint32_t kHasRelativePath = 0x08;
constexpr std::uint32_t kHasWorkingDir = 0x10;
constexpr std::uint32_t kHasArguments = 0x20;
constexpr std::uint32_t kHasIconLocation = 0x40;
constexpr std::uint32_t kIsUnicode = 0x80;

constexpr std::size_t kHeaderSize = 0x4C;
constexpr std::size_t kFlagsOffset = 0x14;
constexpr std::size_t kLocalBasePathOffset = 16;  // within the link information

// Little-endian reading that fails instead of running past the end.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    bool Has(std::size_t at, std::size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
    std::optional<std::uint32_t> U16(std::size_t at) const
    {
        if (!Has(at, 2)) return std::nullopt;
        return Byte(at) | Byte(at + 1) << 8;
    }
    std::optional<std::uint32_t> U32(std::size_t at) const
    {
        if (!Has(at, 4)) return std::nullopt;
        return Byte(at) | Byte(at + 1) << 8 | Byte(at + 2) << 16 | Byte(at + 3) << 24;
    }
    // A string of bytes ending with a zero byte.
    std::optional<std::string> Narrow(std::size_t at) const
    {
        std::string text;
        for (std::size_t i = at; i < bytes_.size(); ++i) {
            if (bytes_[i] == '\0') return text;
            text += bytes_[i];
        }
        return std::nullopt;
    }

private:
    std::uint32_t Byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
    const std::string& bytes_;
};

// One of the counted strings after the link information: a count of
// characters, then UTF-16 (or 8-bit) characters. Only ASCII is expected
// here; anything else becomes '?'.
std::optional<std::string> CountedString(const Reader& in, std::size_t& at, bool unicode)
{
    const auto count = in.U16(at);
    if (!count) return std::nullopt;
    at += 2;
    const std::size_t unit = unicode ? 2 : 1;
    if (!in.Has(at, *count * unit)) return std::nullopt;
    std::string text;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::uint32_t c = unicode ? *in.U16(at + i * 2) : *in.U16(at + i) & 0xFF;
        text += c < 0x80 ? static_cast<char>(c) : '?';
    }
    at += *count * unit;
    // Some writers (Wine's) count a closing NUL as well.
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

}  // namespace

std::optional<ShellLink> ReadShellLink(const std::string& bytes)
{
    const Reader in(bytes);
    if (in.U32(0) != kHeaderSize) return std::nullopt;
    const auto flags = in.U32(kFlagsOffset);
    if (!flags) return std::nullopt;

    std::size_t at = kHeaderSize;
    if (*flags & kHasTargetIdList) {
        const auto size = in.U16(at);
        if (!size) return std::nullopt;
        at += 2 + *size;
    }
    ShellLink link;
    if (*flags & kHasLinkInfo) {
        const auto size = in.U32(at);
        const auto pathOffset = in.U32(at + kLocalBasePathOffset);
        if (!size || !pathOffset) return std::nullopt;
        if (*pathOffset != 0) {
            const auto path = in.Narrow(at + *pathOffset);
            if (!path) return std::nullopt;
            link.target = *path;
        }
        at += *size;
    }
    const bool unicode = *flags & kIsUnicode;
    const std::uint32_t strings[] = {kHasName, kHasRelativePath, kHasWorkingDir, kHasArguments, kHasIconLocation};
    for (std::uint32_t part : strings) {
        if (!(*flags & part)) continue;
        const auto text = CountedString(in, at, unicode);
        if (!text) return std::nullopt;
        if (part == kHasWorkingDir) link.workingDirectory = *text;
        if (part == kHasIconLocation) link.iconLocation = *text;
    }
    return link;
}

}  // namespace e2e
