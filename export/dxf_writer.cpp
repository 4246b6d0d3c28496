#include "export/dxf_writer.h"

#include <cstddef>
#include <span>

#include "export/dxf_extents.h"
#include "export/dxf_groups.h"
#include "export/dxf_units.h"
#include "model/palette.h"
#include "model/shape_outline.h"

// Group codes used: 0 starts a section or an entity, or marks an end; 2 names
// a section; 9 names a header variable; 1 is the version; 10/20 are the x/y of
// a point, 11/21 of a line's end point; 40 is a real (text size, radius); 8 is
// the layer, here the colour's layer number; 62 the colour number; 6 the line
// type; 66 says that vertices follow; 70 holds the polyline flags (1 closed).
//
// Coordinates and radii are single-precision drawing values, written as
// ScaledToFile gives them. z and w of a point are never written. No TABLES
// section: layers "0" to "6" and the line type CONTINUOUS are used undefined,
// which every reader accepts.

namespace {

// A header point, 9/variable then 10/x, 20/y. The sheet's own corners are
// written as the bare digits "0" and "50" they have always had, so the header
// of a drawing that stays on the sheet never changes; any other corner is
// written in the six-decimal format of the entities.
void WriteCorner(DxfGroupWriter& dxf, const char* variable, double x, double y) {
    dxf.Text(9, variable);
    if (x == kSheet.minX && y == kSheet.minY) {
        dxf.Text(10, "0");
        dxf.Text(20, "0");
    } else if (x == kSheet.maxX && y == kSheet.maxY) {
        dxf.Text(10, "50");
        dxf.Text(20, "50");
    } else {
        dxf.Real(10, x);
        dxf.Real(20, y);
    }
}

// HEADER: $ACADVER 1/AC1006; the extents $EXTMIN, $EXTMAX, which readers
// frame the page by, around the sheet and every shape; the limits $LIMMIN,
// $LIMMAX, always the sheet; $TEXTSIZE 40/0.2.
void WriteHeader(DxfGroupWriter& dxf, const FileRectangle& extents) {
    dxf.Text(0, "SECTION");
    dxf.Text(2, "HEADER");
    dxf.Text(9, "$ACADVER");
    dxf.Text(1, "AC1006");
    WriteCorner(dxf, "$EXTMIN", extents.minX, extents.minY);
    WriteCorner(dxf, "$EXTMAX", extents.maxX, extents.maxY);
    WriteCorner(dxf, "$LIMMIN", kSheet.minX, kSheet.minY);
    WriteCorner(dxf, "$LIMMAX", kSheet.maxX, kSheet.maxY);
    dxf.Text(9, "$TEXTSIZE");
    dxf.Text(40, "0.2");
    dxf.Text(0, "ENDSEC");
}

// An empty BLOCKS section: 0/SECTION, 2/BLOCKS, 0/ENDSEC.
void WriteBlocks(DxfGroupWriter& dxf) {
    dxf.Text(0, "SECTION");
    dxf.Text(2, "BLOCKS");
    dxf.Text(0, "ENDSEC");
}

// 8/layer, 62/colour number and 6/CONTINUOUS, the attributes every shape's
// leading entity carries.
void WriteAttributes(DxfGroupWriter& dxf, const PaletteColour* colour) {
    dxf.Integer(8, LayerNumberOf(colour));
    dxf.Integer(62, DxfColourOf(colour));
    dxf.Text(6, "CONTINUOUS");
}

// LINE: 0/LINE, the attributes, 10/20 the start, 11/21 the end.
void WriteLine(DxfGroupWriter& dxf, const LineShape& line) {
    dxf.Text(0, "LINE");
    WriteAttributes(dxf, line.colour);
    dxf.Real(10, ScaledToFile(line.start.x));
    dxf.Real(20, ScaledToFile(line.start.y));
    dxf.Real(11, ScaledToFile(line.end.x));
    dxf.Real(21, ScaledToFile(line.end.y));
}

// POLYLINE: 0/POLYLINE, the attributes, 66/1, 70/1 when closed or 70/0 when
// open; then per vertex 0/VERTEX, 8/the polyline's layer, 10/20 the point;
// then 0/SEQEND, 8/0 (the end marker always sits on layer 0).
// Vertex is a drawing Point or an OutlineVertex: only x and y are written.
template <typename Vertex>
void WritePolyline(DxfGroupWriter& dxf, const PaletteColour* colour, bool closed,
                   std::span<const Vertex> vertices) {
    dxf.Text(0, "POLYLINE");
    WriteAttributes(dxf, colour);
    dxf.Integer(66, 1);
    dxf.Integer(70, closed ? 1 : 0);
    const int layer = LayerNumberOf(colour);
    for (const Vertex& vertex : vertices) {
        dxf.Text(0, "VERTEX");
        dxf.Integer(8, layer);
        dxf.Real(10, ScaledToFile(vertex.x));
        dxf.Real(20, ScaledToFile(vertex.y));
    }
    dxf.Text(0, "SEQEND");
    dxf.Integer(8, 0);
}

// A rectangle as a closed POLYLINE (see WritePolyline) through its four
// corners in the order the picture draws them: from `corner` along x first.
void WriteRectangle(DxfGroupWriter& dxf, const RectShape& rect) {
    const RectangleOutline corners = OutlineOfRectangle(rect.corner, rect.oppositeCorner);
    WritePolyline(dxf, rect.colour, true, std::span<const OutlineVertex>(corners));
}

// CIRCLE: 0/CIRCLE, the attributes, 10/20 the centre, 40/the radius.
void WriteCircle(DxfGroupWriter& dxf, const CircleShape& circle) {
    dxf.Text(0, "CIRCLE");
    WriteAttributes(dxf, circle.colour);
    dxf.Real(10, ScaledToFile(circle.centre.x));
    dxf.Real(20, ScaledToFile(circle.centre.y));
    dxf.Real(40, ScaledToFile(circle.radius));
}

std::size_t VertexCountOf(const PolylineShape& polyline) {
    return polyline.vertexCount > 0 ? static_cast<std::size_t>(polyline.vertexCount) : 0;
}

// A generous guess of the file size, so the text is allocated once: a pair
// takes at most about 20 bytes for values below a million.
std::size_t ExpectedSize(const DrawingStore& store) {
    std::size_t pairs = 100;  // sections, header, end
    pairs += store.lines.size() * 8;
    pairs += store.rects.size() * (6 + 4 * 4 + 2);
    for (const PolylineShape& polyline : store.polylines) {
        pairs += 6 + 4 * VertexCountOf(polyline) + 2;
    }
    pairs += store.circles.size() * 7;
    return pairs * 20;
}

}  // namespace

std::string DxfTextOf(const DrawingStore& store) {
    DxfGroupWriter dxf(ExpectedSize(store));
    WriteHeader(dxf, ExtentsOf(store));
    WriteBlocks(dxf);

    dxf.Text(0, "SECTION");
    dxf.Text(2, "ENTITIES");
    for (const LineShape& line : store.lines) WriteLine(dxf, line);
    for (const RectShape& rect : store.rects) WriteRectangle(dxf, rect);
    for (const PolylineShape& polyline : store.polylines) {
        WritePolyline(dxf, polyline.colour, polyline.closed,
                      std::span<const Point>(polyline.vertices.get(), VertexCountOf(polyline)));
    }
    for (const CircleShape& circle : store.circles) WriteCircle(dxf, circle);
    dxf.Text(0, "ENDSEC");
    dxf.LastText(0, "EOF");
    return dxf.Take();
}
