#!/usr/bin/env python3
"""Draws the suite's own pictures and writes them where the programs keep them:

    programs/Scrawlo/pencil.ico    the pencil that is Scrawlo's form icon
    programs/Clickrim/mouse.ico    the mouse (the animal) that is Clickrim's form icon
    programs/Fetchly/BMP/Pole.BMP  the bitmap that Fetchly loads, until its user puts another there
    gallery/gallery.ico            the gallery's icon: four small windows, each showing something
    gallery/gallery.svg            the same picture as shapes, the menus' scalable icon

Each icon holds a 32 x 32 and a 16 x 16 image of 4 bits a pixel, whose colour table is the
sixteen palette colours in the runtime's numbering (paletteColor 0 to 15), with a transparency
mask: 1078 bytes in all. Run it from anywhere; it needs nothing beyond Python's standard library.
"""

import math
import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Palette numbers, as the runtime names them.
BLACK, BLUE, GREEN, CYAN, DARK_RED, MAGENTA, BROWN, LIGHT_GREY = range(8)
DARK_GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN, RED, LIGHT_MAGENTA, YELLOW, WHITE = range(8, 16)


def palette_rgb(n):
    """Bit 0 blue, bit 1 green, bit 2 red, each 0x80, or 0xFF with bit 3; 7 and 8 are the greys."""
    if n == LIGHT_GREY:
        return (0xC0, 0xC0, 0xC0)
    if n == DARK_GREY:
        return (0x80, 0x80, 0x80)
    level = 0xFF if n & 8 else 0x80
    return tuple(level if n & bit else 0 for bit in (4, 2, 1))


class Canvas:
    """A 32 x 32 square of palette numbers; None is transparent."""

    size = 32

    def __init__(self):
        self.pixels = [[None] * self.size for _ in range(self.size)]

    def centres(self):
        """Each pixel with the point of its middle."""
        for y in range(self.size):
            for x in range(self.size):
                yield x, y, (x + 0.5, y + 0.5)

    def fill(self, inside, colour):
        for x, y, point in self.centres():
            if inside(*point):
                self.pixels[y][x] = colour(x, y) if callable(colour) else colour

    def outline(self, inside, colour):
        """Colours the pixels of a shape that touch a pixel outside it."""
        shape = {(x, y) for x, y, point in self.centres() if inside(*point)}
        for x, y in shape:
            if any((x + dx, y + dy) not in shape for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                self.pixels[y][x] = colour

    def path(self, points, colour):
        """A one-pixel line through the points, sampled finely."""
        for (x1, y1), (x2, y2) in zip(points, points[1:]):
            steps = max(1, int(4 * math.hypot(x2 - x1, y2 - y1)))
            for i in range(steps + 1):
                t = i / steps
                x, y = int(x1 + (x2 - x1) * t), int(y1 + (y2 - y1) * t)
                if 0 <= x < self.size and 0 <= y < self.size:
                    self.pixels[y][x] = colour


def drawn_by_hand(rows):
    """A small image written as rows of palette numbers in hexadecimal, "." transparent: shapes
    scaled down to 16 pixels blur, so the small images are set pixel by pixel."""
    assert len(rows) == 16 and all(len(row) == 16 for row in rows), rows
    return [[None if c == "." else int(c, 16) for c in row] for row in rows]


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    def inside(x, y):
        d1, d2, d3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
        return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)

    return inside


def pencil():
    """A pencil from the lower right to the middle, chequered yellow and dark red, with a
    white and grey point and a black lead, trailing a line with a loop to the upper left."""
    canvas = Canvas()
    tip = (12.0, 12.0)
    along = (math.sqrt(0.5), math.sqrt(0.5))
    across = (math.sqrt(0.5), -math.sqrt(0.5))
    half_width, point_length, length = 3.4, 7.0, 24.5

    def frame(x, y):
        dx, dy = x - tip[0], y - tip[1]
        return dx * along[0] + dy * along[1], dx * across[0] + dy * across[1]

    def point(x, y):
        u, v = frame(x, y)
        return 0 <= u <= point_length and abs(v) <= half_width * u / point_length + 0.35

    def body(x, y):
        u, v = frame(x, y)
        return point_length < u <= length and abs(v) <= half_width

    def lead(x, y):
        return point(x, y) and frame(x, y)[0] <= 2.6

    canvas.fill(body, lambda x, y: YELLOW if (x // 2 + y // 2) % 2 else DARK_RED)
    canvas.outline(body, BLACK)
    canvas.fill(point, lambda x, y: WHITE if frame(x + 0.5, y + 0.5)[1] > 0 else LIGHT_GREY)
    canvas.outline(point, DARK_GREY)
    canvas.fill(lead, BLACK)

    # The line the pencil has drawn: up and to the left, round a loop, and on to the corner.
    loop_centre, loop_radius = (6.5, 8.0), 3.2
    trail = [(11.4, 11.4), (9.8, 11.6), (8.2, 11.0)]
    start = math.atan2(11.0 - loop_centre[1], 8.2 - loop_centre[0])
    trail += [(loop_centre[0] + loop_radius * math.cos(start - a / 12 * math.pi),
               loop_centre[1] + loop_radius * math.sin(start - a / 12 * math.pi)) for a in range(1, 25)]
    trail += [(7.5, 6.0), (5.0, 4.0), (2.0, 2.5)]
    canvas.path(trail, BLACK)
    return canvas.pixels


SMALL_PENCIL = drawn_by_hand([
    "0...............",
    ".0..00..........",
    "..00..0.........",
    "..0...0.........",
    "...000..........",
    ".....0..........",
    "......0.........",
    "......00F8......",
    "......877F8.....",
    ".......0E4E0....",
    "........04E40...",
    ".........0E4E0..",
    "..........04E40.",
    "...........0E4E0",
    "............04E0",
    ".............000",
])


def mouse():
    """A light grey mouse in profile facing right: a round darker ear, black eye and nose, and a
    long tail curling below its body."""
    canvas = Canvas()
    body = ellipse(14.0, 19.5, 9.5, 6.5)
    head = union(ellipse(22.0, 17.5, 5.5, 4.5), triangle((23.0, 13.6), (23.0, 21.4), (29.6, 18.6)))
    ear = ellipse(19.5, 11.5, 3.6, 3.6)
    feet = union(ellipse(10.0, 26.0, 2.2, 1.2), ellipse(18.5, 26.0, 2.2, 1.2))

    # The tail leaves the back, curls down and under the body, and ends below its front.
    tail = [(5.0, 20.5), (2.5, 22.5), (1.8, 25.5), (3.2, 28.5), (6.5, 29.8), (11.0, 29.6),
            (15.5, 29.0), (19.5, 29.4), (23.0, 30.4), (26.0, 30.0)]
    canvas.path(tail, DARK_GREY)
    canvas.fill(feet, DARK_GREY)
    animal = union(body, head)
    canvas.fill(animal, LIGHT_GREY)
    canvas.outline(animal, BLACK)
    canvas.fill(ear, DARK_GREY)
    canvas.outline(ear, BLACK)
    canvas.fill(ellipse(24.2, 16.3, 1.2, 1.2), BLACK)
    canvas.fill(ellipse(29.0, 18.5, 1.3, 1.3), BLACK)
    return canvas.pixels


SMALL_MOUSE = drawn_by_hand([
    "................",
    "................",
    "................",
    "................",
    "..........00....",
    ".........0880...",
    "......0000880...",
    ".....077777770..",
    "....07777777070.",
    "...0777777777700",
    "..0777777777700.",
    "..077777777700..",
    ".8.0000000000...",
    ".8..8.....8.....",
    "..8.............",
    "...88888888888..",
])


# The gallery's picture, on the 32-pixel grid: four windows (left, top), each 14 by 13 with a
# caption 3 high, and what they show: a dot (centre, radius), a line (two ends), a box (left, top,
# width, height) and a ring (centre, radii).
GALLERY_WINDOWS = ((1, 2), (17, 2), (1, 17), (17, 17))
GALLERY_WINDOW = (14, 13, 3)
GALLERY_DOT = (8.0, 10.5, 3.0)
GALLERY_LINE = ((20.0, 13.0), (28.0, 7.0))
GALLERY_BOX = (4, 22, 8, 6)
GALLERY_RING = (24.0, 25.0, 4.2, 3.8)


def gallery():
    """Four small windows in two rows, each with a dark blue caption bar and something of its own
    inside: a red dot, a green line, a yellow box and a magenta ring."""
    canvas = Canvas()
    width, height, caption = GALLERY_WINDOW
    for left, top in GALLERY_WINDOWS:
        box = lambda x, y, l=left, t=top: l <= x < l + width and t <= y < t + height
        canvas.fill(box, WHITE)
        canvas.fill(lambda x, y, l=left, t=top: l <= x < l + width and t <= y < t + caption, BLUE)
        canvas.outline(box, BLACK)
    x, y, r = GALLERY_DOT
    canvas.fill(ellipse(x, y, r, r), RED)
    (x1, y1), (x2, y2) = GALLERY_LINE
    canvas.path([(x1, y1), (x2, y2)], GREEN)
    canvas.path([(x1, y1 + 0.5), (x2, y2 + 0.5)], GREEN)
    bl, bt, bw, bh = GALLERY_BOX
    inside_box = lambda x, y: bl <= x < bl + bw and bt <= y < bt + bh
    canvas.fill(inside_box, YELLOW)
    canvas.outline(inside_box, BROWN)
    canvas.outline(ellipse(*GALLERY_RING), MAGENTA)
    return canvas.pixels


def gallery_svg():
    """The same picture drawn as shapes, for the menus' scalable icon; a pixel of the grid is the
    square from (x, y) to (x + 1, y + 1), so one-pixel lines run through the middle of a pixel."""
    colour = lambda n: "#%02x%02x%02x" % palette_rgb(n)
    width, height, caption = GALLERY_WINDOW
    shapes = []
    for left, top in GALLERY_WINDOWS:
        shapes.append(f'<rect x="{left}" y="{top}" width="{width}" height="{height}" fill="{colour(WHITE)}"/>')
        shapes.append(f'<rect x="{left}" y="{top}" width="{width}" height="{caption}" fill="{colour(BLUE)}"/>')
        shapes.append(f'<rect x="{left + 0.5}" y="{top + 0.5}" width="{width - 1}" height="{height - 1}" '
                      f'fill="none" stroke="{colour(BLACK)}"/>')
    x, y, r = GALLERY_DOT
    shapes.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{colour(RED)}"/>')
    (x1, y1), (x2, y2) = GALLERY_LINE
    shapes.append(f'<line x1="{x1 + 0.5}" y1="{y1 + 0.75}" x2="{x2 + 0.5}" y2="{y2 + 0.75}" '
                  f'stroke="{colour(GREEN)}" stroke-width="1.5"/>')
    bl, bt, bw, bh = GALLERY_BOX
    shapes.append(f'<rect x="{bl + 0.5}" y="{bt + 0.5}" width="{bw - 1}" height="{bh - 1}" '
                  f'fill="{colour(YELLOW)}" stroke="{colour(BROWN)}"/>')
    cx, cy, rx, ry = GALLERY_RING
    shapes.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx - 0.5}" ry="{ry - 0.5}" fill="none" '
                  f'stroke="{colour(MAGENTA)}"/>')
    body = "\n".join("  " + shape for shape in shapes)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            "<!-- The gallery's icon, drawn by scripts/draw_pictures.py: four small windows. -->\n"
            '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">\n'
            f"{body}\n</svg>\n")


SMALL_GALLERY = drawn_by_hand([
    "................",
    "0000000.00000000",
    "0111110.01111110",
    "0FFFFF0.0FFFFFF0",
    "0FCCFF0.0FFFA2F0",
    "0FCCFF0.0FFA2FF0",
    "0FFFFF0.0FA2FFF0",
    "0000000.00000000",
    "................",
    "0000000.00000000",
    "0111110.01111110",
    "0FFFFF0.0FF55FF0",
    "0FEEEF0.0F5FF5F0",
    "0FEEEF0.0FF55FF0",
    "0000000.00000000",
    "................",
])


def icon_image(pixels):
    """One image of an icon file: its header, colour table, colour pixels and mask, rows bottom-up."""
    size = len(pixels)
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in map(palette_rgb, range(16)))
    colour_rows, mask_rows = [], []
    for row in reversed(pixels):
        nibbles = [BLACK if p is None else p for p in row]
        colour = bytes(nibbles[i] << 4 | nibbles[i + 1] for i in range(0, size, 2))
        colour_rows.append(colour + bytes(-len(colour) % 4))
        bits = 0
        for p in row:
            bits = bits << 1 | (p is None)
        mask = bits.to_bytes(size // 8, "big")
        mask_rows.append(mask + bytes(-len(mask) % 4))
    data = b"".join(colour_rows) + b"".join(mask_rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, len(data), 0, 0, 16, 0)
    return header + colours + data


def icon_file(large, small):
    images = [icon_image(large), icon_image(small)]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    for size, image in zip((32, 16), images):
        directory += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    return directory + b"".join(images)


def pole(width=160, height=200):
    """A red and white striped pole with a golden ball, on a green hill under a blue sky: rows of
    (r, g, b) from the top."""
    rows = []
    left, right, top, bottom = 68, 92, 34, 178
    for y in range(height):
        row = []
        for x in range(width):
            sky = 1 - y / height
            colour = (int(120 + 100 * (1 - sky)), int(170 + 60 * (1 - sky)), 250)
            hill = 160 + 12 * math.sin(x / 25)
            if y >= hill:
                colour = (40, 140 - int((y - hill) / 2), 50)
            ball = math.hypot(x - 80, y - 24)
            if ball <= 11:
                shine = max(0.0, 1 - math.hypot(x - 76, y - 20) / 11)
                colour = (int(200 + 55 * shine), int(150 + 90 * shine), int(20 + 120 * shine))
            if left <= x < right and top <= y < bottom:
                t = (x - left) / (right - left)
                light = 0.55 + 0.45 * math.sin(math.pi * t)
                stripe = ((y + x * 0.8) // 14) % 2 == 0
                base = (220, 30, 40) if stripe else (250, 250, 250)
                colour = tuple(int(c * light) for c in base)
            if left - 8 <= x < right + 8 and bottom <= y < bottom + 8:
                colour = (90, 90, 100)
            row.append(colour)
        rows.append(row)
    return rows


def bmp_file(rows):
    """An uncompressed 24-bit bitmap file, rows bottom-up, each padded to four bytes."""
    width, height = len(rows[0]), len(rows)
    pixels = b""
    for row in reversed(rows):
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        pixels += line + bytes(-len(line) % 4)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


def main():
    (ROOT / "programs/Scrawlo/pencil.ico").write_bytes(icon_file(pencil(), SMALL_PENCIL))
    (ROOT / "programs/Clickrim/mouse.ico").write_bytes(icon_file(mouse(), SMALL_MOUSE))
    (ROOT / "gallery/gallery.ico").write_bytes(icon_file(gallery(), SMALL_GALLERY))
    (ROOT / "gallery/gallery.svg").write_text(gallery_svg())
    (ROOT / "programs/Fetchly/BMP").mkdir(parents=True, exist_ok=True)
    (ROOT / "programs/Fetchly/BMP/Pole.BMP").write_bytes(bmp_file(pole()))


if __name__ == "__main__":
    main()
