#pragma once

#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>

#include "model/drawing_store.h"

// Drawings and files the export tests share.

Point At(float x, float y);

void AddLine(DrawingStore& store, const PaletteColour& colour, Point start, Point end);
void AddRect(DrawingStore& store, const PaletteColour& colour, Point corner, Point opposite);
void AddPolyline(DrawingStore& store, const PaletteColour& colour, bool closed,
                 std::initializer_list<Point> vertices);
void AddCircle(DrawingStore& store, const PaletteColour& colour, Point centre, float radius);

// One White line from (0.25, 0.5) to (0.75, 0.3), one Green line strip through
// (0.1, 0.1), (0.5, 0.9), (0.9, 0.1) and one Red circle at (0.5, 0.5) with
// radius 0.2.
DrawingStore WorkedExampleStore();

// A drawing that reaches past the sheet, the unit square, and the fixture
// file that holds its whole DXF text.
struct BeyondTheSheet {
    const char* name;
    DrawingStore (*make)();
    const char* fixture;
};

// Drawings whose shapes leave the sheet on each side, with every kind of
// shape, negative values and values past 1, and circles whose radius alone
// takes them off the sheet; and one whose shapes just touch its edges.
extern const BeyondTheSheet kBeyondTheSheet[8];

inline void PrintTo(const BeyondTheSheet& drawing, std::ostream* out) { *out << drawing.name; }

// The bytes of a file in tests/export/fixtures.
std::string FixtureBytes(const std::string& name);

// The bytes of any file; fails the test when it cannot be read. A path object
// names the file in the system's own characters (UTF-16 on Windows), which
// a narrow string cannot hold there.
std::string FileBytes(const std::filesystem::path& path);
