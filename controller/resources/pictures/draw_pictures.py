#!/usr/bin/env python3
"""Draws the controller's built-in pictures as PNG files.

Run from this folder: python3 draw_pictures.py. The battery level pictures P1.PNG (empty) to
P5.PNG (full) lie behind the supply voltage text of the top bar; usb.png marks a USB stick;
checkbox_p.png and checkbox.png are the unchecked and checked indicators of the check boxes;
auto_fire.png is the picture of the Auto Fire home button; lock.png marks a latching cue key, and
have_cue_down.png, have_cue_up.png and have_cue_null.png are the cue grid's arrows to rows out of view
(and their blank)."""
import math
import struct
import zlib

SAMPLES = 4  # per axis, for smooth edges

FRAME = (234, 196, 149)   # the border colour of the buttons
BROWN = (154, 125, 107)   # the button colour
WHITE = (235, 235, 235)
GREEN = (60, 150, 20)
RED = (220, 40, 40)


def png(width, height, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def bmp(width, height, rows):
    """A 24-bit Windows bitmap of RGBA rows (as png takes them), laid over black."""
    stride = (width * 3 + 3) & ~3
    pixels = b""
    for row in reversed(rows):
        line = bytearray()
        for x in range(width):
            r, g, b, a = row[4 * x:4 * x + 4]
            line += bytes((b * a // 255, g * a // 255, r * a // 255))
        pixels += bytes(line) + b"\x00" * (stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels


def draw(width, height, paint):
    """paint(x, y) gives the colour at a point in pixels, or None for transparent."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            hits = [paint(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    for sx in range(SAMPLES) for sy in range(SAMPLES)]
            hits = [h for h in hits if h is not None]
            if not hits:
                row += [0, 0, 0, 0]
                continue
            colour = [round(sum(h[i] for h in hits) / len(hits)) for i in range(3)]
            row += colour + [round(255 * len(hits) / SAMPLES ** 2)]
        rows.append(row)
    return png(width, height, rows)


def inside(x, y, left, top, right, bottom):
    return left <= x <= right and top <= y <= bottom


def outline(x, y, left, top, right, bottom, width):
    return inside(x, y, left, top, right, bottom) and not inside(
        x, y, left + width, top + width, right - width, bottom - width)


def battery(level):
    """63 x 20: the outline, filled to level quarters; red and empty at level 0."""
    edge = RED if level == 0 else WHITE

    def paint(x, y):
        if outline(x, y, 1, 1, 57, 19, 1.5) or inside(x, y, 57, 6, 62, 14):
            return edge
        if level and inside(x, y, 3.5, 3.5, 3.5 + 51 * level / 4, 16.5):
            return GREEN
        return None
    return draw(63, 20, paint)


def usb(x, y):
    """21 x 25: a USB plug, the connector with its two contacts above the body."""
    connector = outline(x, y, 5, 1, 16, 10, 1.3)
    contacts = inside(x, y, 7.5, 4, 9.5, 6.5) or inside(x, y, 11.5, 4, 13.5, 6.5)
    body = inside(x, y, 3, 10, 18, 19)
    cable = inside(x, y, 8.5, 19, 12.5, 24)
    return WHITE if connector or contacts or body or cable else None


def box(checked):
    """25 x 25: a framed square; checked, filled and ticked."""
    def tick(x, y):
        first = abs((y - 13) - (x - 7)) <= 1.6 and 7 <= x <= 11
        second = abs((y - 17) + (x - 11)) <= 1.6 and 11 <= x <= 19
        return first or second

    def paint(x, y):
        if checked and tick(x, y):
            return WHITE
        if outline(x, y, 1, 1, 24, 24, 2):
            return FRAME
        if checked and inside(x, y, 3, 3, 22, 22):
            return BROWN
        return None
    return paint


def burst(x, y):
    """96 x 96: a firework shell bursting, rays and their stars around a bright core."""
    dx, dy = x - 48, y - 44
    r = math.hypot(dx, dy)
    if r <= 7:
        return (255, 240, 160)
    for k in range(12):
        a = 2 * math.pi * k / 12
        along = dx * math.cos(a) + dy * math.sin(a)
        across = abs(-dx * math.sin(a) + dy * math.cos(a))
        if 12 <= along <= 34 and across <= 1.6 + along * 0.03:
            return (255, 170, 0)
        tip_x, tip_y = 40 * math.cos(a), 40 * math.sin(a)
        if math.hypot(dx - tip_x, dy - tip_y) <= 3.5:
            return (255, 90, 40) if k % 2 else (255, 220, 60)
    return None


def padlock(x, y):
    """24 x 30: a padlock, its shackle above the body with a keyhole."""
    arc = abs(math.hypot(x - 12, y - 11) - 7) <= 1.8 and y <= 11
    legs = inside(x, y, 3.2, 11, 6.8, 15) or inside(x, y, 17.2, 11, 20.8, 15)
    shackle = arc or legs
    body = inside(x, y, 2, 14, 22, 29)
    keyhole = math.hypot(x - 12, y - 20) <= 2.2 or inside(x, y, 11, 20, 13, 25)
    if body and not keyhole:
        return (255, 210, 60)
    return WHITE if shackle else None


def arrow(down):
    """5 x 50: a triangle at the bottom (down) or the top of a blank strip."""
    def paint(x, y):
        depth = 50 - y if down else y
        return (255, 220, 0) if depth <= 6 and abs(x - 2.5) <= depth * 2.5 / 6 else None
    return paint


def main():
    for level in range(5):
        with open("P%d.PNG" % (level + 1), "wb") as f:
            f.write(battery(level))
    pictures = {"usb.png": (21, 25, usb), "checkbox_p.png": (25, 25, box(False)),
                "checkbox.png": (25, 25, box(True)), "auto_fire.png": (96, 96, burst),
                "lock.png": (24, 30, padlock), "have_cue_down.png": (5, 50, arrow(True)),
                "have_cue_up.png": (5, 50, arrow(False)), "have_cue_null.png": (5, 50, lambda x, y: None)}
    for name, (width, height, paint) in pictures.items():
        with open(name, "wb") as f:
            f.write(draw(width, height, paint))


if __name__ == "__main__":
    main()
