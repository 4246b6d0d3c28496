"""Reads a DXF file with ezdxf and compares what it finds with a list of
expected entities, one per line:

    LINE <layer> <colour> <x1> <y1> <x2> <y2>
    POLYLINE <layer> <colour> <closed 0|1> <x> <y> [<x> <y> ...]
    CIRCLE <layer> <colour> <x> <y> <radius>

Also checks that the strict reader loads the file, that ezdxf's recover audit
finds no errors, that the header's limits are the 50 x 50 sheet and that its
extents are the sheet grown to the bounding box ezdxf itself finds around the
entities it read.

usage: read_back.py FILE.dxf EXPECTED.txt; exit status 0 when all matches.
"""
import sys

import ezdxf
from ezdxf import bbox, recover

# The file holds six decimals, so a value read back lies within half a
# millionth of the exact one.
TOLERANCE = 5.000001e-7
# An extent is the exact value rounded once; ezdxf's box around a circle is
# its centre less or plus its radius, each rounded on its own.
EXTENTS_TOLERANCE = 3 * TOLERANCE
SHEET = ((0, 0), (50, 50))

problems = []


def close(a, b):
    return abs(a - b) <= TOLERANCE


def check_point(what, actual, x, y):
    if not (close(actual[0], x) and close(actual[1], y) and actual[2] == 0):
        problems.append(f"{what}: read {tuple(actual)}, expected ({x}, {y}, 0)")


def check_entity(index, entity, fields):
    kind, layer, colour, values = fields[0], fields[1], int(fields[2]), [float(v) for v in fields[3:]]
    what = f"entity {index} ({kind})"
    if entity.dxftype() != kind:
        problems.append(f"{what}: read a {entity.dxftype()}")
        return
    if entity.dxf.layer != layer or entity.dxf.color != colour:
        problems.append(f"{what}: layer {entity.dxf.layer!r} colour {entity.dxf.color}, "
                        f"expected layer {layer!r} colour {colour}")
    if entity.dxf.linetype != "CONTINUOUS":
        problems.append(f"{what}: line type {entity.dxf.linetype!r}")
    if kind == "LINE":
        check_point(f"{what} start", entity.dxf.start, values[0], values[1])
        check_point(f"{what} end", entity.dxf.end, values[2], values[3])
    elif kind == "CIRCLE":
        check_point(f"{what} centre", entity.dxf.center, values[0], values[1])
        if not close(entity.dxf.radius, values[2]):
            problems.append(f"{what}: radius {entity.dxf.radius}, expected {values[2]}")
    elif kind == "POLYLINE":
        closed, points = values[0] == 1, values[1:]
        if entity.is_closed != closed:
            problems.append(f"{what}: closed is {entity.is_closed}, expected {closed}")
        vertices = list(entity.vertices)
        if len(vertices) != len(points) // 2:
            problems.append(f"{what}: {len(vertices)} vertices, expected {len(points) // 2}")
            return
        for n, vertex in enumerate(vertices):
            check_point(f"{what} vertex {n}", vertex.dxf.location, points[2 * n], points[2 * n + 1])
            if vertex.dxf.layer != layer:
                problems.append(f"{what} vertex {n}: layer {vertex.dxf.layer!r}, expected {layer!r}")


def check_header(doc):
    for name, corner in (("$LIMMIN", SHEET[0]), ("$LIMMAX", SHEET[1])):
        value = tuple(doc.header[name])[:2]
        if value != corner:
            problems.append(f"header {name} is {value}, expected {corner}")

    found = bbox.extents(doc.modelspace())
    low, high = list(SHEET[0]), list(SHEET[1])
    if found.has_data:
        low = [min(low[axis], found.extmin[axis]) for axis in (0, 1)]
        high = [max(high[axis], found.extmax[axis]) for axis in (0, 1)]
    for name, expected in (("$EXTMIN", low), ("$EXTMAX", high)):
        value = tuple(doc.header[name])[:2]
        if not all(abs(value[axis] - expected[axis]) <= EXTENTS_TOLERANCE for axis in (0, 1)):
            problems.append(f"header {name} is {value}, but the sheet and the entities span "
                            f"{tuple(low)} to {tuple(high)}")


def main(dxf_path, expected_path):
    ezdxf.readfile(dxf_path)  # raises on anything the strict reader rejects
    doc, auditor = recover.readfile(dxf_path)
    for error in auditor.errors:
        problems.append(f"audit: {error}")

    check_header(doc)

    with open(expected_path) as expected_file:
        expected = [line.split() for line in expected_file if line.strip()]
    entities = list(doc.modelspace())
    if len(entities) != len(expected):
        problems.append(f"read {len(entities)} entities, expected {len(expected)}")
    for index, (entity, fields) in enumerate(zip(entities, expected)):
        check_entity(index, entity, fields)

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
