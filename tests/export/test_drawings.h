#pragma once

#include <initializer_list>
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

// The bytes of a file in tests/export/fixtures.
std::string FixtureBytes(const std::string& name);

// The bytes of any file; fails the test when it cannot be read.
std::string FileBytes(const std::string& path);
