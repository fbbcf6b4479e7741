#!/usr/bin/env python3
"""Draws the editor's button and indicator pictures as small PNG files.

Run from this folder: python3 draw_icons.py. Each music panel picture has its normal look
(N.png), a pressed or active look (N.1.png) and a hover look (N.2.png). The two upload
buttons have their enabled look (N.png), their disabled grey look (N.1.png) and a hover
look (N.2.png)."""
import math
import struct
import zlib

SIZE = 48
SAMPLES = 4  # per axis, for smooth edges

LOOKS = {"": (208, 208, 208), ".1": (29, 110, 153), ".2": (61, 174, 233)}


def in_triangle(x, y):
    return 0.3 <= x <= 0.8 and abs(y - 0.5) <= (0.8 - x) * 0.6


def in_pause(x, y):
    return 0.25 <= y <= 0.75 and (0.3 <= x <= 0.43 or 0.57 <= x <= 0.7)


def in_stop(x, y):
    return 0.28 <= x <= 0.72 and 0.28 <= y <= 0.72


def in_speaker(x, y):
    body = 0.15 <= x <= 0.3 and 0.4 <= y <= 0.6
    cone = 0.3 <= x <= 0.48 and abs(y - 0.5) <= 0.1 + (x - 0.3) * 1.2
    return body or cone


def in_wave(x, y, radius):
    d = math.hypot(x - 0.42, y - 0.5)
    return x > 0.5 and abs(d - radius) <= 0.035 and abs(y - 0.5) <= radius * 0.75


def speaker(waves):
    radii = [0.16, 0.26, 0.36][:waves]

    def shape(x, y):
        if in_speaker(x, y) or any(in_wave(x, y, r) for r in radii):
            return True
        if waves == 0:  # muted: a cross
            return 0.55 <= x <= 0.85 and 0.35 <= y <= 0.65 and (
                abs((x - 0.55) - (y - 0.35)) <= 0.04 or abs((x - 0.55) - (0.65 - y)) <= 0.04)
        return False
    return shape


def dot(radius):
    return lambda x, y: math.hypot(x - 0.5, y - 0.5) <= radius


def ring(x, y):
    return abs(math.hypot(x - 0.5, y - 0.5) - 0.3) <= 0.05


def note(x, y):
    head = math.hypot(x - 0.38, y - 0.7) <= 0.13
    stem = 0.46 <= x <= 0.52 and 0.18 <= y <= 0.7
    flag = 0.52 <= x <= 0.75 and 0.18 <= y <= 0.32 - (x - 0.52) * 0.3
    return head or stem or flag


def upload(x, y):
    shaft = 0.44 <= x <= 0.56 and 0.38 <= y <= 0.7
    head = 0.14 <= y <= 0.4 and abs(x - 0.5) <= y - 0.14
    base = 0.2 <= x <= 0.8 and 0.78 <= y <= 0.86
    return shaft or head or base


def frame(x, y):
    border = 0.18 <= x <= 0.82 and 0.18 <= y <= 0.82 and not (0.26 <= x <= 0.74 and 0.26 <= y <= 0.74)
    label = 0.34 <= x <= 0.66 and 0.18 <= y <= 0.4
    return border or label


def png(pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def draw(shape, colour):
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            hits = sum(shape((px + (sx + 0.5) / SAMPLES) / SIZE, (py + (sy + 0.5) / SAMPLES) / SIZE)
                       for sx in range(SAMPLES) for sy in range(SAMPLES))
            row += list(colour) + [round(255 * hits / SAMPLES ** 2)]
        rows.append(row)
    return png(rows)


def main():
    pictures = {"1": speaker(0), "2": speaker(1), "3": speaker(2), "4": speaker(3),
                "8": in_triangle, "9": in_pause, "10": in_stop}
    for name, shape in pictures.items():
        for suffix, colour in LOOKS.items():
            with open(name + suffix + ".png", "wb") as f:
                f.write(draw(shape, colour))
    # The red dot: off (a grey ring), hovered (a dim red dot), on (a bright red dot).
    for name, shape, colour in (("11.1", ring, (160, 160, 160)), ("11.2", dot(0.3), (160, 60, 60)),
                                ("11.3", dot(0.3), (230, 40, 40)), ("11", dot(0.3), (230, 40, 40))):
        with open(name + ".png", "wb") as f:
            f.write(draw(shape, colour))
    # Upload buttons (music 13, download file 14), link indicator (6 connected, 7.1 not)
    # and the save question's window icon.
    upload_looks = {"": (255, 255, 255), ".1": (128, 128, 128), ".2": (61, 174, 233)}
    window = [(name + suffix, shape, colour) for name, shape in (("13", note), ("14", upload))
              for suffix, colour in upload_looks.items()]
    window += [("6", dot(0.42), (40, 200, 80)), ("7.1", dot(0.42), (128, 128, 128)),
               ("12.2", frame, (61, 174, 233))]
    for name, shape, colour in window:
        with open(name + ".png", "wb") as f:
            f.write(draw(shape, colour))


if __name__ == "__main__":
    main()
