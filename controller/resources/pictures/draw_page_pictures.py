#!/usr/bin/env python3
"""Draws the pictures of the module check and setup pages as PNG files: the firing module
(check_slave.png) and the maker's logo (logo.png); and the screensaver's built-in picture, the logo
large on black (logo1.bmp). The check box marks come from draw_pictures.py.

Run from this folder: python3 draw_page_pictures.py. Each picture is a stack of filled shapes over a
transparent ground, sampled several times per pixel for smooth edges."""
import math

from draw_pictures import bmp, png

# Three-by-five pixel glyphs, rows top to bottom, for the few characters the pictures write.
GLYPHS = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "001", "010", "010"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
    "K": ["101", "101", "110", "101", "101"], "O": ["111", "101", "101", "101", "111"],
    "R": ["110", "101", "110", "101", "101"], "V": ["101", "101", "101", "101", "010"],
    "A": ["010", "101", "111", "101", "101"], "L": ["100", "100", "100", "100", "111"],
}

# Channel bar rows of the module check page, bottom to top (channels 1-8 left, 9-16 right).
BAR_ROWS = [465, 410, 347, 290, 235, 176, 120, 64]


def rect(x, y, w, h):
    return lambda px, py: x <= px < x + w and y <= py < y + h


def rounded(x, y, w, h, r):
    def inside(px, py):
        if not (x <= px < x + w and y <= py < y + h):
            return False
        cx = min(max(px, x + r), x + w - r)
        cy = min(max(py, y + r), y + h - r)
        return math.hypot(px - cx, py - cy) <= r
    return inside


def circle(cx, cy, r):
    return lambda px, py: math.hypot(px - cx, py - cy) <= r


def ring(cx, cy, r, width):
    return lambda px, py: abs(math.hypot(px - cx, py - cy) - r) <= width / 2


def segment(x0, y0, x1, y1, width):
    def inside(px, py):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= width / 2
    return inside


def text(x, y, word, scale):
    """The word in the glyph font, top left at x, y, each glyph pixel scale pixels wide."""
    cells = []
    for i, ch in enumerate(word):
        for row, bits in enumerate(GLYPHS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    cells.append((x + (i * 4 + col) * scale, y + row * scale))
    return lambda px, py: any(cx <= px < cx + scale and cy <= py < cy + scale for cx, cy in cells)


def paint(width, height, layers, samples, writer=png):
    """Composites the layers (shape, (r, g, b)) in order over a transparent ground."""
    rows = []
    offsets = [(sx + 0.5) / samples for sx in range(samples)]
    for py in range(height):
        row = []
        for px in range(width):
            colour = [0.0, 0.0, 0.0]
            alpha = 0.0
            for shape, rgb in layers:
                hits = sum(shape(px + ox, py + oy) for ox in offsets for oy in offsets)
                if not hits:
                    continue
                cover = hits / samples ** 2
                colour = [c * (1 - cover) + v * cover for c, v in zip(colour, rgb)]
                alpha = alpha * (1 - cover) + cover
            if alpha > 0:
                row += [round(c) for c in colour] + [round(255 * alpha)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return writer(width, height, rows)


def firing_module():
    layers = [(rounded(8, 45, 318, 450, 18), (150, 160, 175)),
              (rounded(14, 51, 306, 438, 14), (70, 80, 95))]
    for column, bar_x, number_x in ((0, 62, 24), (1, 218, 284)):
        for row, bar_y in enumerate(BAR_ROWS):
            # A terminal block with two screws, the channel bar lies on its slot.
            layers.append((rounded(bar_x - 12, bar_y - 14, 64, 33, 4), (35, 35, 40)))
            layers.append((rect(bar_x - 2, bar_y - 2, 44, 9), (15, 15, 15)))
            for screw_x in (bar_x + 6, bar_x + 34):
                layers.append((circle(screw_x, bar_y + 12, 4), (190, 190, 190)))
                layers.append((segment(screw_x - 3, bar_y + 12, screw_x + 3, bar_y + 12, 1.5), (60, 60, 60)))
            label = str(column * 8 + row + 1)
            layers.append((text(number_x - (len(label) - 1) * 6, bar_y - 6, label, 3), (255, 255, 255)))
    # The two band lamps' sockets, 433 MHz below, 868 MHz above.
    for cx, cy in ((162.5, 440.5), (160.5, 93.5)):
        layers.append((circle(cx, cy, 15), (30, 30, 30)))
        layers.append((ring(cx, cy, 13, 2), (200, 200, 200)))
    return paint(334, 545, layers, 2)


def logo(scale=1, writer=png):
    """The burst and the maker's name, 280 x 70 at scale 1."""
    layers = []
    for i in range(12):
        angle = i * math.pi / 6
        x1, y1 = (35 + 28 * math.cos(angle)) * scale, (35 + 28 * math.sin(angle)) * scale
        inner = ((35 + 9 * math.cos(angle)) * scale, (35 + 9 * math.sin(angle)) * scale)
        layers.append((segment(*inner, x1, y1, 3 * scale), (255, 170, 0)))
        layers.append((circle(x1, y1, 3.5 * scale), (255, 230, 120)))
    layers.append((circle(35 * scale, 35 * scale, 6 * scale), (255, 255, 255)))
    layers.append((text(82 * scale, 20 * scale, "KORVAL", 6 * scale), (255, 255, 255)))
    return paint(280 * scale, 70 * scale, layers, 3 if scale == 1 else 1, writer)


def main():
    pictures = {"check_slave.png": firing_module(), "logo.png": logo(), "logo1.bmp": logo(2, bmp)}
    for name, data in pictures.items():
        with open(name, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
