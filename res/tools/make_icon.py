#!/usr/bin/python3
"""Draws Scrivel's icon (a pencil drawing a line on a dark tile) at 48, 32 and
16 pixels and writes it as XPM data for the program on Linux
(icon_pictures.cpp) and as the Windows icon file icons/scrivel.ico; and at
those and larger sizes as PNG files for the desktop (icons/<size>x<size>/
scrivel.png). The picture is drawn from its shapes at every size, not scaled;
the same shapes make the scalable icon, icons/scalable/scrivel.svg.

    res/tools/make_icon.py      (run from anywhere; writes into res/)
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.dirname(HERE)
SIZES = (48, 32, 16)
DESKTOP_SIZES = (16, 24, 32, 48, 64, 128, 256)
SUBSAMPLES = 4

BACKGROUND = (30, 36, 48)
BORDER = (70, 82, 104)
INK = (120, 220, 255)
GRAPHITE = (50, 50, 56)
WOOD = (232, 201, 160)
BODY = (242, 193, 46)
BODY_SHADE = (205, 150, 30)
BAND = (170, 174, 182)
ERASER = (236, 120, 140)

LINE_START = (0.13, 0.87)
TIP = (0.44, 0.56)
AXIS = (math.sqrt(0.5), -math.sqrt(0.5))  # from the tip up to the right
HALF_WIDTH = 0.10


def in_tile(x, y):
    """Rounded square with a margin of 1/24."""
    margin, radius = 1 / 24, 0.16
    cx = min(max(x, margin + radius), 1 - margin - radius)
    cy = min(max(y, margin + radius), 1 - margin - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def in_border(x, y, size):
    inset = 1.2 / size
    shrunk = (x - 0.5) / (1 - 2 * inset) + 0.5, (y - 0.5) / (1 - 2 * inset) + 0.5
    return in_tile(x, y) and not in_tile(*shrunk)


def distance_to_segment(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def pencil_colour(x, y):
    rx, ry = x - TIP[0], y - TIP[1]
    along = rx * AXIS[0] + ry * AXIS[1]
    across = -rx * AXIS[1] + ry * AXIS[0]
    if along < 0 or along > 0.60:
        return None
    if along < 0.17:  # the sharpened cone
        if abs(across) > HALF_WIDTH * along / 0.17:
            return None
        return GRAPHITE if along < 0.065 else WOOD
    if abs(across) > HALF_WIDTH:
        return None
    if along < 0.47:
        return BODY if across < HALF_WIDTH * 0.25 else BODY_SHADE
    if along < 0.52:
        return BAND
    return ERASER


def pixel(size, px, py):
    """Average colour and coverage of one pixel."""
    total = [0.0, 0.0, 0.0]
    covered = 0
    line_width = max(0.035, 0.7 / size)
    for sy in range(SUBSAMPLES):
        for sx in range(SUBSAMPLES):
            x = (px + (sx + 0.5) / SUBSAMPLES) / size
            y = (py + (sy + 0.5) / SUBSAMPLES) / size
            if not in_tile(x, y):
                continue
            colour = pencil_colour(x, y)
            if colour is None:
                if distance_to_segment(x, y, LINE_START, TIP) <= line_width:
                    colour = INK
                elif in_border(x, y, size):
                    colour = BORDER
                else:
                    colour = BACKGROUND
            covered += 1
            for i in range(3):
                total[i] += colour[i]
    if covered * 2 < SUBSAMPLES * SUBSAMPLES:
        return None
    return tuple(int(round(c / covered)) for c in total)


def draw(size):
    return [[pixel(size, x, y) for x in range(size)] for y in range(size)]


def quantise(colour):
    # 4 bits a channel keeps the palette small enough for two-letter codes.
    return tuple(min(255, (c + 8) // 17 * 17) for c in colour)


CODE_LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-"


def xpm_lines(picture):
    size = len(picture)
    colours = sorted({quantise(c) for row in picture for c in row if c is not None})
    codes = {}
    for index, colour in enumerate(colours):
        codes[colour] = CODE_LETTERS[index // 64] + CODE_LETTERS[index % 64]
    lines = [f"{size} {size} {len(colours) + 1} 2", "   c None"]
    lines += [f"{codes[c]} c #{c[0]:02X}{c[1]:02X}{c[2]:02X}" for c in colours]
    for row in picture:
        lines.append("".join("  " if c is None else codes[quantise(c)] for c in row))
    return lines


def write_cpp(pictures):
    out = [
        "// Scrivel's icon at 48, 32 and 16 pixels, as XPM data.",
        "// Made by res/tools/make_icon.py; run it again rather than editing this file.",
        "",
        '#include "res/icon_pictures.h"',
        "",
        "namespace {",
        "",
    ]
    for size, picture in pictures:
        out.append(f"const char* const kIcon{size}[] = {{")
        out += [f'    "{line}",' for line in xpm_lines(picture)]
        out.append("};")
        out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append("const IconImage kScrivelIconImages[3] = {")
    out += [f"    {{{size}, kIcon{size}}}," for size, _ in pictures]
    out.append("};")
    with open(os.path.join(RES, "icon_pictures.cpp"), "w") as f:
        f.write("\n".join(out) + "\n")


def write_png(picture, path):
    size = len(picture)
    raw = b""
    for row in picture:
        raw += b"\x00" + b"".join(bytes((*c, 255)) if c else b"\x00\x00\x00\x00" for c in row)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_ico(pictures, path):
    """An icon file with one 32-bit image per size, each stored the classic
    way (a bottom-up BGRA bitmap and a 1-bit mask), which every Windows
    version and resource compiler takes."""
    header = struct.pack("<HHH", 0, 1, len(pictures))
    entries = b""
    images = b""
    offset = 6 + 16 * len(pictures)
    for size, picture in pictures:
        info = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
        colours = b"".join(
            b"".join(bytes((c[2], c[1], c[0], 255)) if c else b"\x00\x00\x00\x00" for c in row)
            for row in reversed(picture))
        mask_row_bytes = (size + 31) // 32 * 4
        mask = b""
        for row in reversed(picture):
            bits = 0
            for x, c in enumerate(row):
                if not c:
                    bits |= 1 << (mask_row_bytes * 8 - 1 - x)
            mask += bits.to_bytes(mask_row_bytes, "big")
        image = info + colours + mask
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        images += image
        offset += len(image)
    with open(path, "wb") as f:
        f.write(header + entries + images)


def svg_colour(colour):
    return "#%02x%02x%02x" % colour


def write_svg(path):
    """The shapes above as an SVG on a 1 x 1 canvas. The pencil is drawn in
    its own frame: x along its axis from the tip, y across it."""
    margin, radius = 1 / 24, 0.16
    side = 1 - 2 * margin
    angle = math.degrees(math.atan2(AXIS[1], AXIS[0]))
    border = 1.2 / 48  # as wide as at 48 pixels

    def band(start, end, low, high, colour):
        return (f'<rect x="{start:.4f}" y="{low:.4f}" width="{end - start:.4f}" height="{high - low:.4f}" '
                f'fill="{svg_colour(colour)}"/>')

    def cone(length, colour):
        width = HALF_WIDTH * length / 0.17
        return (f'<polygon points="0,0 {length:.4f},{-width:.4f} {length:.4f},{width:.4f}" '
                f'fill="{svg_colour(colour)}"/>')

    split = HALF_WIDTH * 0.25
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- Made by res/tools/make_icon.py; run it again rather than editing this file. -->",
        '<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 1 1">',
        "  <defs>",
        f'    <clipPath id="tile"><rect x="{margin:.4f}" y="{margin:.4f}" width="{side:.4f}" '
        f'height="{side:.4f}" rx="{radius}"/></clipPath>',
        "  </defs>",
        '  <g clip-path="url(#tile)">',
        f'    <rect x="{margin:.4f}" y="{margin:.4f}" width="{side:.4f}" height="{side:.4f}" rx="{radius}" '
        f'fill="{svg_colour(BACKGROUND)}" stroke="{svg_colour(BORDER)}" stroke-width="{2 * border:.4f}"/>',
        f'    <line x1="{LINE_START[0]}" y1="{LINE_START[1]}" x2="{TIP[0]}" y2="{TIP[1]}" '
        f'stroke="{svg_colour(INK)}" stroke-width="{2 * 0.035}" stroke-linecap="round"/>',
        f'    <g transform="translate({TIP[0]} {TIP[1]}) rotate({angle:.4f})">',
        "      " + cone(0.17, WOOD),
        "      " + cone(0.065, GRAPHITE),
        "      " + band(0.17, 0.47, -HALF_WIDTH, split, BODY),
        "      " + band(0.17, 0.47, split, HALF_WIDTH, BODY_SHADE),
        "      " + band(0.47, 0.52, -HALF_WIDTH, HALF_WIDTH, BAND),
        "      " + band(0.52, 0.60, -HALF_WIDTH, HALF_WIDTH, ERASER),
        "    </g>",
        "  </g>",
        "</svg>",
    ]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    pictures = [(size, draw(size)) for size in SIZES]
    write_cpp(pictures)
    drawn = dict(pictures)
    for size in DESKTOP_SIZES:
        folder = os.path.join(RES, "icons", f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        write_png(drawn[size] if size in drawn else draw(size), os.path.join(folder, "scrivel.png"))
    write_ico(pictures, os.path.join(RES, "icons", "scrivel.ico"))
    os.makedirs(os.path.join(RES, "icons", "scalable"), exist_ok=True)
    write_svg(os.path.join(RES, "icons", "scalable", "scrivel.svg"))


if __name__ == "__main__":
    main()
