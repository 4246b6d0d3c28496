#include "export/dxf_reader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "export/dxf_number.h"
#include "export/dxf_units.h"
#include "export/dxf_writer.h"
#include "files/file_system.h"
#include "model/palette.h"
#include "model/shape_outline.h"

// The reader takes the file as the writer makes it (see dxf_writer.cpp):
// group code and value on lines of their own, every line ended by CR LF
// except the last, "EOF". It builds the shapes from the entities, checking
// each pair as it goes so that a broken file is named at the line where it
// breaks; the header's extents and the exact spelling of every value are
// then checked at once by writing the shapes again and comparing the bytes.

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kMostShownCharacters = 40;

// A line's text as an error shows it: quoted, cut short, with anything that
// is not printable ASCII shown as '?'.
std::string Shown(std::string_view text) {
    std::string shown = "\"";
    for (std::size_t i = 0; i < text.size() && i < kMostShownCharacters; ++i) {
        const char c = text[i];
        shown += (c >= ' ' && c <= '~') ? c : '?';
    }
    if (text.size() > kMostShownCharacters) shown += "...";
    return shown + "\"";
}

// The kinds of entity in the order the writer puts them.
enum class Kind { Line, Rectangle, Polyline, Circle };

const char* NameOf(Kind kind) {
    switch (kind) {
        case Kind::Line: return "LINE";
        case Kind::Rectangle:
        case Kind::Polyline: return "POLYLINE";
        case Kind::Circle: return "CIRCLE";
    }
    return "";
}

// The palette entry on DXF layer `layer`, 1 to 6; null for any other text.
const PaletteColour* ColourOnLayer(std::string_view layer) {
    static constexpr std::array<const PaletteColour*, 6> kPalette{&Red, &Green, &Blue, &White, &Orange, &Yellow};
    if (layer.size() != 1) return nullptr;
    for (const PaletteColour* colour : kPalette) {
        if (layer[0] == '0' + LayerNumberOf(colour)) return colour;
    }
    return nullptr;
}

// Whether `text` is `number` as the writer writes an integer.
bool IsInteger(std::string_view text, int number) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return text == std::string_view(digits, static_cast<std::size_t>(end - digits));
}

// A rectangle's outline as the writer gives it: corner, along x, opposite,
// along y (OutlineOfRectangle).
bool IsRectangleOutline(const std::vector<Point>& vertices) {
    if (vertices.size() != 4) return false;
    const RectangleOutline outline = OutlineOfRectangle(vertices[0], vertices[2]);
    for (std::size_t i = 0; i < 4; ++i) {
        if (outline[i].x != vertices[i].x || outline[i].y != vertices[i].y) return false;
    }
    return true;
}

// The 1-based number of the line at `offset` in `text`, and that line.
std::pair<std::size_t, std::string_view> LineAt(std::string_view text, std::size_t offset) {
    std::size_t number = 1;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(kLineEnd, start)) != std::string_view::npos && end + 1 < offset;
         start = end + kLineEnd.size()) {
        ++number;
    }
    const std::size_t end = text.find(kLineEnd, start);
    return {number, text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)};
}

class Reader {
public:
    Reader(std::string_view text, const std::string& fileName) : text_(text), fileName_(fileName) {}

    bool ReadAll(DrawingStore& store);
    const std::string& error() const { return error_; }

    // Where `rewritten`, the shapes written again, first differs from the
    // text read: the line and what it should have been.
    void FailAtDifference(std::string_view rewritten);

private:
    bool Fail(std::size_t line, const std::string& what) {
        error_ = "\"" + fileName_ + "\", line " + std::to_string(line) + ": " + what;
        return false;
    }

    // The next line into `line`; `last` for the file's last line, which has
    // no line end after it. `expected` says what the line should hold. (The
    // texts of errors are made only when there is one: a large file has
    // millions of lines.)
    bool NextLine(std::string_view& line, bool last, std::string_view expected);
    // The next pair, whose group code must be `code`; its value in `value`.
    bool Take(int code, std::string_view& value, std::string_view expected, bool last = false);
    // The next pair, which must be exactly code/value.
    bool Expect(int code, std::string_view value, bool last = false);
    // The next pair: `code` and a drawing value as the entities write it.
    bool Coordinate(int code, float& value);
    bool CoordinatePoint(Point& point, int xCode, int yCode);

    bool Header();
    bool Blocks();
    bool Entities(DrawingStore& store);
    // 8/layer, 62/colour, 6/CONTINUOUS.
    bool Attributes(const PaletteColour*& colour);
    bool Line(DrawingStore& store);
    bool Circle(DrawingStore& store);
    bool Polyline(DrawingStore& store, bool& rectangle);

    std::string_view text_;
    const std::string& fileName_;
    std::size_t position_ = 0;
    std::size_t lineNumber_ = 0;  // of the line read last
    std::string error_;
};

bool Reader::NextLine(std::string_view& line, bool last, std::string_view expected) {
    ++lineNumber_;
    if (position_ >= text_.size()) {
        return Fail(lineNumber_, "the file ends before this line; expected " + std::string(expected) + ".");
    }
    const std::size_t end = text_.find(kLineEnd, position_);
    if (end == std::string_view::npos) {
        line = text_.substr(position_);
        position_ = text_.size();
        if (!last) {
            return Fail(lineNumber_, "the file ends within this line; expected " + std::string(expected) + ".");
        }
        return true;
    }
    line = text_.substr(position_, end - position_);
    position_ = end + kLineEnd.size();
    if (last) return Fail(lineNumber_, "expected the file to end after " + Shown(line) + ", found more.");
    return true;
}

bool Reader::Take(int code, std::string_view& value, std::string_view expected, bool last) {
    std::string_view codeLine;
    const bool atEnd = position_ >= text_.size();
    const bool read = NextLine(codeLine, false, "a group code");
    if (!read || !IsInteger(codeLine, code)) {
        const std::string wanted = "group code " + std::to_string(code) + " (" + std::string(expected) + ")";
        if (!read) {
            return Fail(lineNumber_, std::string(atEnd ? "the file ends before this line" : "the file ends within this line") +
                                         "; expected " + wanted + ".");
        }
        return Fail(lineNumber_, "expected " + wanted + ", found " + Shown(codeLine) + ".");
    }
    return NextLine(value, last, expected);
}

bool Reader::Expect(int code, std::string_view value, bool last) {
    std::string_view found;
    if (!Take(code, found, value, last)) return false;
    if (found != value) return Fail(lineNumber_, "expected " + Shown(value) + ", found " + Shown(found) + ".");
    return true;
}

bool Reader::Coordinate(int code, float& value) {
    constexpr std::string_view kExpected = "a number with six decimals";
    std::string_view text;
    if (!Take(code, text, kExpected)) return false;
    if (!DrawingValueOf(text, value)) {
        return Fail(lineNumber_, std::string("expected ") + std::string(kExpected) +
                                     " that a drawing point can have, found " + Shown(text) + ".");
    }
    return true;
}

bool Reader::CoordinatePoint(Point& point, int xCode, int yCode) {
    // z is the depth every point of the view has (see Point).
    point = Point{0.0f, 0.0f, 1.0f, 0.0f};
    return Coordinate(xCode, point.x) && Coordinate(yCode, point.y);
}

bool Reader::Header() {
    if (!Expect(0, "SECTION") || !Expect(2, "HEADER") || !Expect(9, "$ACADVER") || !Expect(1, "AC1006")) {
        return false;
    }
    // The extents follow from the shapes; writing them again checks them.
    std::string_view ignored;
    for (const char* corner : {"$EXTMIN", "$EXTMAX"}) {
        if (!Expect(9, corner) || !Take(10, ignored, "the x of a corner") || !Take(20, ignored, "the y of a corner")) {
            return false;
        }
    }
    return Expect(9, "$LIMMIN") && Expect(10, "0") && Expect(20, "0") && Expect(9, "$LIMMAX") &&
           Expect(10, "50") && Expect(20, "50") && Expect(9, "$TEXTSIZE") && Expect(40, "0.2") &&
           Expect(0, "ENDSEC");
}

bool Reader::Blocks() { return Expect(0, "SECTION") && Expect(2, "BLOCKS") && Expect(0, "ENDSEC"); }

bool Reader::Attributes(const PaletteColour*& colour) {
    std::string_view layer;
    if (!Take(8, layer, "the layer, 1 to 6")) return false;
    colour = ColourOnLayer(layer);
    if (colour == nullptr) {
        return Fail(lineNumber_, "expected one of Scrivel's layers, 1 to 6, found " + Shown(layer) + ".");
    }
    std::string_view number;
    if (!Take(62, number, "the layer's colour number")) return false;
    if (!IsInteger(number, DxfColourOf(colour))) {
        return Fail(lineNumber_, "expected " + Shown(std::to_string(DxfColourOf(colour))) + ", the colour of layer " +
                                     std::string(layer) + ", found " + Shown(number) + ".");
    }
    return Expect(6, "CONTINUOUS");
}

bool Reader::Line(DrawingStore& store) {
    LineShape line;
    if (!Attributes(line.colour) || !CoordinatePoint(line.start, 10, 20) || !CoordinatePoint(line.end, 11, 21)) {
        return false;
    }
    store.lines.push_back(line);
    return true;
}

bool Reader::Circle(DrawingStore& store) {
    CircleShape circle;
    if (!Attributes(circle.colour) || !CoordinatePoint(circle.centre, 10, 20) || !Coordinate(40, circle.radius)) {
        return false;
    }
    if (!(circle.radius >= 0.0f) || std::signbit(circle.radius)) {
        return Fail(lineNumber_, "expected a radius of 0 or more, found a negative one.");
    }
    store.circles.push_back(circle);
    return true;
}

// A closed polyline through a rectangle's outline is read as the rectangle
// it was written from, as long as no other polyline came before it (the
// writer puts every rectangle first). `rectangle` says which it was.
bool Reader::Polyline(DrawingStore& store, bool& rectangle) {
    const std::size_t startLine = lineNumber_ - 1;
    const PaletteColour* colour = nullptr;
    std::string_view closedFlag;
    if (!Attributes(colour) || !Expect(66, "1") || !Take(70, closedFlag, "the flags, 0 open or 1 closed")) {
        return false;
    }
    if (closedFlag != "0" && closedFlag != "1") {
        return Fail(lineNumber_, "expected the flags 0 (open) or 1 (closed), found " + Shown(closedFlag) + ".");
    }
    const bool closed = closedFlag == "1";
    const std::string layer = std::to_string(LayerNumberOf(colour));
    std::vector<Point> vertices;
    for (;;) {
        std::string_view word;
        if (!Take(0, word, "VERTEX or SEQEND")) return false;
        if (word == "SEQEND") break;
        if (word != "VERTEX") return Fail(lineNumber_, "expected VERTEX or SEQEND, found " + Shown(word) + ".");
        Point vertex;
        if (!Expect(8, layer) || !CoordinatePoint(vertex, 10, 20)) return false;
        vertices.push_back(vertex);
    }
    if (vertices.empty()) return Fail(startLine, "this POLYLINE has no vertices; Scrivel's have at least one.");
    if (!Expect(8, "0")) return false;

    if (rectangle && closed && IsRectangleOutline(vertices)) {
        store.rects.push_back(RectShape{vertices[0], vertices[2], colour});
        return true;
    }
    rectangle = false;
    PolylineShape polyline;
    polyline.vertices = std::make_unique<Point[]>(vertices.size());
    std::copy(vertices.begin(), vertices.end(), polyline.vertices.get());
    polyline.vertexCount = static_cast<std::int32_t>(vertices.size());
    polyline.colour = colour;
    polyline.closed = closed;
    store.polylines.push_back(std::move(polyline));
    return true;
}

bool Reader::Entities(DrawingStore& store) {
    if (!Expect(0, "SECTION") || !Expect(2, "ENTITIES")) return false;
    Kind latest = Kind::Line;
    bool rectanglesStill = true;  // no other polyline read yet
    for (;;) {
        std::string_view word;
        if (!Take(0, word, "LINE, POLYLINE, CIRCLE or ENDSEC")) return false;
        if (word == "ENDSEC") break;
        Kind kind;
        if (word == "LINE") {
            kind = Kind::Line;
        } else if (word == "POLYLINE") {
            kind = rectanglesStill ? Kind::Rectangle : Kind::Polyline;
        } else if (word == "CIRCLE") {
            kind = Kind::Circle;
        } else {
            return Fail(lineNumber_, "expected LINE, POLYLINE, CIRCLE or ENDSEC, found " + Shown(word) + ".");
        }
        if (kind < latest) {
            return Fail(lineNumber_, std::string("found a ") + NameOf(kind) + " after a " + NameOf(latest) +
                                         "; Scrivel writes every line, then the rectangles and polylines, "
                                         "then the circles.");
        }
        bool read = false;
        switch (kind) {
            case Kind::Line: read = Line(store); break;
            case Kind::Rectangle:
            case Kind::Polyline: read = Polyline(store, rectanglesStill); break;
            case Kind::Circle: read = Circle(store); break;
        }
        if (!read) return false;
        if (kind == Kind::Rectangle && !rectanglesStill) kind = Kind::Polyline;
        latest = kind;
    }
    return Expect(0, "EOF", true);
}

bool Reader::ReadAll(DrawingStore& store) {
    if (text_.empty()) return Fail(1, "the file is empty; expected a DXF drawing.");
    return Header() && Blocks() && Entities(store);
}

void Reader::FailAtDifference(std::string_view rewritten) {
    std::size_t at = 0;
    while (at < text_.size() && at < rewritten.size() && text_[at] == rewritten[at]) ++at;
    const auto [number, found] = LineAt(text_, at);
    const std::string_view expected = LineAt(rewritten, at).second;
    Fail(number, "expected " + Shown(expected) + ", found " + Shown(found) +
                     " (the value does not match the drawing's shapes as Scrivel writes them).");
}

}  // namespace

bool DrawingValueOf(std::string_view text, float& value) {
    // -?(0|[1-9][0-9]*)\.[0-9]{6}, as FormatSixDecimals writes.
    std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    const std::size_t wholeStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    const std::size_t wholeDigits = i - wholeStart;
    if (wholeDigits == 0 || (wholeDigits > 1 && text[wholeStart] == '0')) return false;
    if (i >= text.size() || text[i] != '.' || text.size() - i - 1 != 6) return false;
    for (std::size_t d = i + 1; d < text.size(); ++d) {
        if (text[d] < '0' || text[d] > '9') return false;
    }

    double number = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    const float nearest = static_cast<float>(number / kDxfScale);
    if (!std::isfinite(nearest)) return false;

    // Rounding twice (text to double, then double to float) may miss the
    // float that writes the text by one step either way.
    const float infinity = std::numeric_limits<float>::infinity();
    for (const float candidate : {nearest, std::nextafter(nearest, infinity), std::nextafter(nearest, -infinity)}) {
        char written[kMaxSixDecimalsLength];
        const char* writtenEnd = FormatSixDecimals(ScaledToFile(candidate), written);
        if (std::string_view(written, static_cast<std::size_t>(writtenEnd - written)) == text) {
            value = candidate;
            return true;
        }
    }
    return false;
}

DxfReadResult ReadDxfText(std::string_view text, const std::string& fileName) {
    DxfReadResult result;
    Reader reader(text, fileName);
    try {
        DrawingStore store;
        if (!reader.ReadAll(store)) {
            result.error = reader.error();
            return result;
        }
        store.generation.commits =
            store.lines.size() + store.rects.size() + store.polylines.size() + store.circles.size();
        const std::string rewritten = DxfTextOf(store);
        if (rewritten != text) {
            reader.FailAtDifference(rewritten);
            result.error = reader.error();
            return result;
        }
        result.store = std::move(store);
        result.ok = true;
    } catch (const std::bad_alloc&) {
        result.error = "\"" + fileName + "\": there is not enough memory to read it.";
    }
    return result;
}

DxfReadResult ReadDxfFile(const std::string& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        DxfReadResult result;
        result.error = "\"" + path + "\" could not be read.";
        return result;
    }
    return ReadDxfText(bytes, path);
}
