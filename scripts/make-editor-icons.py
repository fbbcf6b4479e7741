#!/usr/bin/env python3
"""Draws the editor's button and indicator images into editor/resources/icon/.

Plain names are the active look, ".1" the dimmed look, ".2" the hover look.
Run again after changing a drawing; the PNG files are committed.
"""
import math
import os
import struct
import zlib

SIZE = 48
SAMPLES = 4
OUT = os.path.join(os.path.dirname(__file__), "..", "editor", "resources", "icon")

WHITE = (255, 255, 255)
GREY = (128, 128, 128)
BLUE = (61, 174, 233)
RED = (230, 40, 40)
LIGHT_RED = (255, 120, 120)
GREEN = (40, 200, 80)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def speaker(x, y):
    body = box(0.15, 0.38, 0.35, 0.62)(x, y)
    cone = 0.35 <= x <= 0.58 and abs(y - 0.5) <= 0.12 + (x - 0.35) * 1.1
    d = math.hypot(x - 0.5, y - 0.5)
    waves = x > 0.66 and (abs(d - 0.24) < 0.035 or abs(d - 0.36) < 0.035)
    return body or cone or waves


def play(x, y):
    return 0.3 <= x <= 0.78 and abs(y - 0.5) <= 0.3 * (0.78 - x) / 0.48


def note(x, y):
    head = circle(0.38, 0.7, 0.13)(x, y)
    stem = box(0.46, 0.18, 0.52, 0.7)(x, y)
    flag = 0.52 <= x <= 0.75 and 0.18 <= y <= 0.32 - (x - 0.52) * 0.3
    return head or stem or flag


def upload(x, y):
    shaft = box(0.44, 0.38, 0.56, 0.7)(x, y)
    head = 0.14 <= y <= 0.4 and abs(x - 0.5) <= (y - 0.14) * 1.0
    base = box(0.2, 0.78, 0.8, 0.86)(x, y)
    return shaft or head or base


def frame(x, y):
    outer = box(0.18, 0.18, 0.82, 0.82)(x, y)
    inner = box(0.26, 0.26, 0.74, 0.74)(x, y)
    label = box(0.34, 0.18, 0.66, 0.4)(x, y)
    return (outer and not inner) or label


SHAPES = {
    "2": speaker,
    "8": play,
    "9": union(box(0.3, 0.25, 0.43, 0.75), box(0.57, 0.25, 0.7, 0.75)),
    "10": box(0.28, 0.28, 0.72, 0.72),
    "11": circle(0.5, 0.5, 0.3),
    "13": note,
    "14": upload,
}

IMAGES = {"6": (circle(0.5, 0.5, 0.42), GREEN),
          "7.1": (circle(0.5, 0.5, 0.42), GREY),
          "12.2": (frame, BLUE)}
for name, shape in SHAPES.items():
    active = RED if name == "11" else WHITE
    hover = LIGHT_RED if name == "11" else BLUE
    IMAGES[name] = (shape, active)
    IMAGES[name + ".1"] = (shape, GREY)
    IMAGES[name + ".2"] = (shape, hover)


def render(shape, colour):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            hits = sum(shape((px + (sx + 0.5) / SAMPLES) / SIZE, (py + (sy + 0.5) / SAMPLES) / SIZE)
                       for sx in range(SAMPLES) for sy in range(SAMPLES))
            row += bytes(colour) + bytes([255 * hits // (SAMPLES * SAMPLES)])
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9))
            + chunk(b"IEND", b""))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (shape, colour) in sorted(IMAGES.items()):
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(png(render(shape, colour)))
    qrc = ["<RCC>", '  <qresource prefix="/icon">']
    qrc += ['    <file>icon/%s.png</file>' % name for name in sorted(IMAGES)]
    qrc += ["  </qresource>", "</RCC>", ""]
    with open(os.path.join(OUT, "..", "icons.qrc"), "w") as f:
        f.write("\n".join(qrc))


if __name__ == "__main__":
    main()
