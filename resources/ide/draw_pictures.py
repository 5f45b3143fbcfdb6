"""Draws the IDE's icon and its toolbar bitmap.

    draw_pictures.py <output folder>

The build runs this; no picture is kept in the repository.
"""
import math
import struct
import sys
from pathlib import Path

CLEAR = 0xFF00FF  # what the toolbar leaves out
INK, GREY, SILVER, WHITE = 0x303840, 0x8890A0, 0xD0D4DC, 0xFFFFFF
BLUE, SKY, GREEN, RED = 0x1C58B0, 0xB8DCFF, 0x209038, 0xC83028
GOLD, SAND, BROWN = 0xF0C050, 0xFFE498, 0x906820
BUTTON = 16

# Shapes are (colour, test) pairs, painted in order. Coordinates name pixels, ends included.


def box(colour, left, top, right, bottom):
    return [(colour, lambda x, y: left <= x <= right and top <= y <= bottom)]


def framed(edge, fill, left, top, right, bottom):
    return box(edge, left, top, right, bottom) + box(fill, left + 1, top + 1, right - 1, bottom - 1)


def ring(colour, centre_x, centre_y, outer, inner=0):
    return [(colour, lambda x, y: inner <= math.hypot(x - centre_x, y - centre_y) <= outer)]


def line(colour, *points, radius=0.55):
    def near(x, y, x0, y0, x1, y1):
        along = ((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / ((x1 - x0) ** 2 + (y1 - y0) ** 2)
        along = min(max(along, 0), 1)
        return math.hypot(x - x0 - along * (x1 - x0), y - y0 - along * (y1 - y0)) <= radius

    return [(colour, lambda x, y: any(near(x, y, *a, *b) for a, b in zip(points, points[1:])))]


def convex(colour, *corners):
    """The corners go round clockwise."""
    edges = list(zip(corners, corners[1:] + corners[:1]))
    return [(colour, lambda x, y: all((x1 - x0) * (y - y0) >= (y1 - y0) * (x - x0)
                                      for (x0, y0), (x1, y1) in edges))]


def outlined(edge, fill, *corners):
    return convex(fill, *corners) + line(edge, *corners, corners[0])


def text_lines(colour, left, right, *rows):
    return [shape for y in rows for shape in box(colour, left, y, right, y)]


def sheet(left, top, right, bottom):
    return framed(INK, WHITE, left, top, right, bottom) + text_lines(
        BLUE, left + 2, right - 2, *range(top + 2, bottom - 1, 2))


STATEMENT = ring(INK, 7.5, 12.5, 2.2)

TOOLBAR = {
    "new": outlined(INK, WHITE, (3, 1), (9, 1), (12, 4), (12, 14), (3, 14))
    + line(INK, (9, 1), (9, 4), (12, 4)),
    "open": framed(BROWN, GOLD, 1, 2, 6, 6) + framed(BROWN, GOLD, 1, 4, 12, 13)
    + box(GOLD, 2, 4, 5, 4) + outlined(BROWN, SAND, (4, 7), (15, 7), (12, 13), (1, 13)),
    "save": framed(INK, BLUE, 1, 1, 14, 14) + box(WHITE, 4, 2, 11, 7) + text_lines(GREY, 5, 10, 3, 5)
    + box(SILVER, 5, 10, 11, 13) + box(INK, 6, 11, 7, 13),
    "cut": line(INK, (4.5, 1), (9.5, 10), radius=0.7) + line(INK, (10.5, 1), (5.5, 10), radius=0.7)
    + ring(BLUE, 4.5, 12.5, 2.6, 1.1) + ring(BLUE, 10.5, 12.5, 2.6, 1.1),
    "copy": sheet(1, 1, 9, 11) + sheet(6, 4, 14, 14),
    "paste": framed(BROWN, GOLD, 1, 2, 11, 13) + framed(INK, SILVER, 4, 1, 8, 3) + sheet(7, 6, 14, 14),
    "print": framed(INK, WHITE, 4, 1, 11, 6) + framed(INK, SILVER, 1, 6, 14, 12) + sheet(4, 10, 11, 14),
    "run": convex(GREEN, (4, 1), (13.5, 7.5), (4, 14)),
    "stop": box(RED, 3, 3, 12, 12),
    "step into": box(BLUE, 7, 1, 8, 5) + convex(BLUE, (4, 5), (11, 5), (7.5, 8.5)) + STATEMENT,
    "step over": line(BLUE, (1.5, 8), (2.5, 4.5), (5.5, 2.5), (8.5, 2.5), (11.5, 4.5), (11.5, 6), radius=1)
    + convex(BLUE, (8, 6), (15, 6), (11.5, 9.5)) + STATEMENT,
    "step out": box(BLUE, 7, 4, 8, 8) + convex(BLUE, (7.5, 0.5), (11, 4), (4, 4)) + STATEMENT,
    "run to cursor": box(BLUE, 1, 7, 6, 8) + convex(BLUE, (6, 4), (9.5, 7.5), (6, 11))
    + box(INK, 12, 3, 12, 12) + text_lines(INK, 10, 14, 2, 13),
    "watch": line(BROWN, (10, 10), (13.5, 13.5), radius=1.2) + ring(INK, 6, 6, 5.3) + ring(SKY, 6, 6, 4.2)
    + line(WHITE, (3, 6), (4, 4), (6, 3)),
    "console": box(INK, 1, 2, 14, 13) + box(BLUE, 1, 2, 14, 3) + line(WHITE, (3, 6), (5, 8), (3, 10))
    + text_lines(WHITE, 7, 11, 10),
    "help": ring(BLUE, 7.5, 7.5, 7.2) + box(WHITE, 7, 11, 8, 12)
    + line(WHITE, (5.3, 5), (6.5, 3.5), (8.5, 3.5), (9.7, 5.3), (7.5, 7.7), (7.5, 8.5), radius=0.85),
}

# A "Q" on a rounded square, in the same sixteen units.
ICON = ([(BLUE, lambda x, y: math.hypot(max(abs(x - 7.5) - 4.7, 0), max(abs(y - 7.5) - 4.7, 0)) <= 3)]
        + ring(WHITE, 7.3, 7.2, 5, 3) + line(GOLD, (8.6, 8.8), (12.2, 12.4), radius=1.1))


def colour_at(shapes, x, y):
    return next((colour for colour, covers in reversed(shapes) if covers(x, y)), CLEAR)


def bitmap_header(width, height, bits):
    return struct.pack("<IiiHH24x", 40, width, height, 1, bits)


def toolbar():
    pixels = b"".join(colour_at(shapes, x, y).to_bytes(3, "little")
                      for y in reversed(range(BUTTON))
                      for shapes in TOOLBAR.values() for x in range(BUTTON))
    header = bitmap_header(BUTTON * len(TOOLBAR), BUTTON, 24)
    offset = 14 + len(header)
    return b"BM" + struct.pack("<I4xI", offset + len(pixels), offset) + header + pixels


def smooth_pixel(x, y, size):
    """Blue, green, red and opacity, as the mean of sixteen samples."""
    steps = (0.125, 0.375, 0.625, 0.875)
    samples = [colour_at(ICON, (x + dx) * BUTTON / size - 0.5, (y + dy) * BUTTON / size - 0.5)
               for dx in steps for dy in steps]
    inked = [colour.to_bytes(3, "little") for colour in samples if colour != CLEAR]
    if not inked:
        return bytes(4)
    return bytes([*(sum(part) // len(inked) for part in zip(*inked)), 255 * len(inked) // len(samples)])


def icon(sizes=(16, 32, 48)):
    directory, images = struct.pack("<HHH", 0, 1, len(sizes)), b""
    for size in sizes:
        pixels = b"".join(smooth_pixel(x, y, size) for y in reversed(range(size)) for x in range(size))
        unused_mask = bytes((size + 31) // 32 * 4 * size)
        image = bitmap_header(size, 2 * size, 32) + pixels + unused_mask
        directory += struct.pack("<BB2xHHII", size, size, 1, 32, len(image), 6 + 16 * len(sizes) + len(images))
        images += image
    return directory + images


folder = Path(sys.argv[1])
(folder / "toolbar.bmp").write_bytes(toolbar())
(folder / "quodra.ico").write_bytes(icon())
