#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Builds DXF text in memory one group pair at a time: the group code on one
// line and the value on the next, every line ended by CR LF (the line end DXF
// readers on every platform accept), except the file's very last line.
class DxfGroupWriter {
public:
    // `expectedSize` is only a hint that saves regrowing the text.
    explicit DxfGroupWriter(std::size_t expectedSize);

    void Text(int code, std::string_view value);
    void Integer(int code, int value);
    // A real value with six decimals (see FormatSixDecimals).
    void Real(int code, double value);
    // The pair that ends the file: no line end after its value.
    void LastText(int code, std::string_view value);

    // The text written so far; the writer is empty afterwards.
    std::string Take();

private:
    // Where the next `bytes` characters go; commit them with Written().
    char* Room(std::size_t bytes) {
        if (text_.size() - used_ < bytes) Grow(bytes);
        return text_.data() + used_;
    }
    void Grow(std::size_t bytes);
    void Written(const char* end) { used_ = static_cast<std::size_t>(end - text_.data()); }

    // Millions of pairs go through here for a large drawing, so the text is
    // written straight into a buffer that is sized ahead, not appended to
    // piece by piece; only the first `used_` characters are text.
    std::string text_;
    std::size_t used_ = 0;
};
