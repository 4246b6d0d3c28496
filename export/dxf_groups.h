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
    char* WriteCode(int code, char* out);

    std::string text_;
};
