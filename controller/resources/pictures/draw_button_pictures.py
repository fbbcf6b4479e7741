#!/usr/bin/env python3
"""Draws the pictures of buttons that show no text: the home page's tiles (home_*.png, 96 x 96;
the Auto Fire tile keeps auto_fire.png of draw_pictures.py), the wake-up button once the modules
are awake (nc3.png, 96 x 96), and the settings page's four action buttons (settings_*.png, 24 x 24).

Run from this folder: python3 draw_button_pictures.py. Shapes as in draw_page_pictures.py."""
import math

from draw_page_pictures import circle, paint, rect, ring, rounded, segment

WHITE = (240, 240, 240)
AMBER = (255, 190, 40)
GREY = (150, 160, 175)
DARK = (60, 65, 75)
RED = (220, 50, 40)
GREEN = (90, 200, 60)


def polygon(points):
    """Inside a convex polygon given clockwise or counter-clockwise."""
    def inside(px, py):
        sign = 0
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            cross = (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0)
            if cross:
                if sign and (cross > 0) != (sign > 0):
                    return False
                sign = cross
        return True
    return inside


def arc(cx, cy, r, width, start, end):
    """A ring segment from angle start to end in degrees (0 to the right, clockwise on screen)."""
    def inside(px, py):
        if abs(math.hypot(px - cx, py - cy) - r) > width / 2:
            return False
        angle = math.degrees(math.atan2(py - cy, px - cx)) % 360
        return (angle - start) % 360 <= (end - start) % 360
    return inside


def moving_head():
    """Super DMX: a moving head on its yoke, its beam going up to the right."""
    return [(polygon([(52, 40), (90, 4), (96, 18), (60, 48)]), AMBER),
            (rounded(20, 78, 56, 14, 4), GREY),
            (rect(26, 46, 6, 34), GREY), (rect(64, 46, 6, 34), GREY),
            (rounded(30, 30, 36, 32, 10), DARK), (circle(55, 42, 8), WHITE)]


def faders():
    """Simple DMX: three faders at different levels."""
    layers = []
    for x, level in ((24, 60), (48, 30), (72, 46)):
        layers.append((rect(x - 2, 12, 4, 74), GREY))
        layers.append((rounded(x - 12, level, 24, 14, 3), WHITE))
    return layers


def fire_button():
    """Manual Fire: a red push button on its base, with a spark above."""
    layers = [(rounded(16, 66, 64, 18, 5), GREY), (circle(48, 62, 20), RED), (circle(42, 56, 6), (250, 120, 110))]
    for i in range(7):
        angle = math.radians(200 + i * 23.3)
        layers.append((segment(48 + 28 * math.cos(angle), 58 + 28 * math.sin(angle),
                               48 + 42 * math.cos(angle), 58 + 42 * math.sin(angle), 3), AMBER))
    return layers


def module_check():
    """Check Slave: a firing module with a check mark."""
    return [(rounded(14, 18, 68, 62, 8), GREY), (rounded(19, 23, 58, 52, 6), DARK),
            (segment(30, 50, 43, 63, 7), GREEN), (segment(43, 63, 68, 34, 7), GREEN)]


def noise_wave():
    """Noise Info: an antenna and an uneven wave."""
    layers = [(segment(20, 80, 20, 30, 4), GREY), (circle(20, 28, 5), WHITE)]
    previous = None
    for x in range(34, 92, 2):
        y = 55 - 18 * math.sin((x - 34) / 6.0) * math.sin((x - 34) / 19.0)
        if previous:
            layers.append((segment(*previous, x, y, 3), AMBER))
        previous = (x, y)
    return layers


def folder():
    """File: a folder with a sheet in it."""
    return [(rounded(12, 22, 36, 16, 4), AMBER), (rect(18, 28, 58, 20), WHITE),
            (rounded(12, 32, 72, 50, 5), AMBER)]


def gear():
    """Settings: a gear wheel."""
    layers = []
    for i in range(8):
        angle = i * math.pi / 4
        layers.append((segment(48 + 22 * math.cos(angle), 48 + 22 * math.sin(angle),
                               48 + 38 * math.cos(angle), 48 + 38 * math.sin(angle), 12), GREY))
    layers += [(circle(48, 48, 28), GREY), (circle(48, 48, 11), DARK)]
    return layers


def awake_modules():
    """The wake-up button once the modules are awake: a module sending radio waves."""
    layers = [(rounded(30, 58, 36, 30, 6), GREY), (rect(46, 40, 4, 20), GREY), (circle(48, 38, 5), WHITE)]
    for r in (12, 21, 30):
        layers.append((arc(48, 38, r, 4, 200, 340), GREEN))
    return layers


def bin_can(with_spark):
    """24 x 24: a waste bin; with a spark above it for the shows."""
    layers = [(rect(4, 5, 16, 3), WHITE), (rect(9, 3, 6, 3), WHITE), (polygon([(5, 9), (19, 9), (17, 22), (7, 22)]), WHITE)]
    for x in (9.5, 12, 14.5):
        layers.append((segment(x, 11, x, 20, 1.2), DARK))
    if with_spark:
        layers.append((circle(20, 3, 3), AMBER))
    return layers


def reset_arrow():
    """24 x 24: a circular arrow."""
    return [(arc(12, 12, 8, 3, 300, 240), WHITE), (polygon([(20, 2), (21, 11), (13, 8)]), WHITE)]


def network():
    """24 x 24: three linked nodes."""
    return [(segment(12, 6, 5, 18, 2), WHITE), (segment(12, 6, 19, 18, 2), WHITE), (segment(5, 18, 19, 18, 2), WHITE),
            (circle(12, 6, 4), AMBER), (circle(5, 18, 4), AMBER), (circle(19, 18, 4), AMBER)]


def main():
    tiles = {"home_superdmx.png": moving_head(), "home_simpledmx.png": faders(), "home_manualfire.png": fire_button(),
             "home_checkslave.png": module_check(), "home_noiseinfo.png": noise_wave(), "home_file.png": folder(),
             "home_settings.png": gear(), "nc3.png": awake_modules()}
    for name, layers in tiles.items():
        with open(name, "wb") as f:
            f.write(paint(96, 96, layers, 3))
    buttons = {"settings_clean_scene.png": bin_can(False), "settings_clean_autofire.png": bin_can(True),
               "settings_recovery.png": reset_arrow(), "settings_network.png": network()}
    for name, layers in buttons.items():
        with open(name, "wb") as f:
            f.write(paint(24, 24, layers, 4))


if __name__ == "__main__":
    main()
