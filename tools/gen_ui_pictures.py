#!/usr/bin/env python3
"""Writes the pictures of the game's screens under content/ui/:
  coin.png  a round gold coin with a rim, a raised star and a highlight;
  lock.png  a padlock (shackle and body with a keyhole) for locked buttons.

Run from anywhere:  python3 tools/gen_ui_pictures.py [--out DIR]
The outputs are committed; the drawing is plain arithmetic (4 x 4 samples a
pixel for soft edges), so a run writes the same bytes every time.
"""
import argparse
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "content"))

GOLD_DARK = (0.72, 0.45, 0.05)
GOLD = (1.0, 0.78, 0.16)
GOLD_LIGHT = (1.0, 0.93, 0.55)
RIM = (0.86, 0.58, 0.08)
STEEL = (0.78, 0.8, 0.86)
STEEL_DARK = (0.45, 0.47, 0.55)
LOCK_BODY = (1.0, 0.8, 0.15)
LOCK_SHADE = (0.8, 0.55, 0.05)
KEYHOLE = (0.15, 0.12, 0.1)


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def in_star(x, y, cx, cy, outer, inner, points=5):
    """Inside a star centred at (cx, cy), y down, one point straight up."""
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy)
    if r > outer:
        return False
    a = (math.atan2(dx, -dy) % (2 * math.pi / points)) / (2 * math.pi / points)  # 0..1 across one point
    # The edge runs straight from a point (outer) to the notch (inner) between points.
    t = abs(a - 0.5) * 2  # 1 at a point, 0 at the notch
    ang = math.pi / points
    # Radius of the straight edge at this angle, from the two corner points.
    p1 = (outer, 0.0)
    p2 = (inner * math.cos(ang), inner * math.sin(ang))
    theta = (1 - t) * ang
    # Intersect the ray at theta with the segment p1-p2.
    dxs, dys = p2[0] - p1[0], p2[1] - p1[1]
    c, s = math.cos(theta), math.sin(theta)
    denom = c * dys - s * dxs
    if abs(denom) < 1e-9:
        return r <= outer
    k = (p1[0] * dys - p1[1] * dxs) / denom
    return r <= k


def coin_at(x, y):
    """The coin's colour at (x, y) of the unit square, y down; None outside."""
    cx = cy = 0.5
    r = math.hypot(x - cx, y - cy)
    if r > 0.48:
        return None
    if r > 0.41:
        # The rim: lit from the top left, shaded towards the bottom right.
        return mix(GOLD_LIGHT, GOLD_DARK, (x + y) / 2 * 1.2 - 0.1)
    if r > 0.385:
        return RIM
    c = mix(GOLD, GOLD_DARK, ((x - 0.2) + (y - 0.2)) * 0.55)
    if in_star(x, y, cx, cy + 0.01, 0.25, 0.105):
        c = mix(GOLD_LIGHT, GOLD, (y - 0.25) * 1.6)
    elif in_star(x, y, cx + 0.015, cy + 0.025, 0.25, 0.105):
        c = GOLD_DARK  # the star's shadow
    # A soft highlight in the upper left.
    h = math.hypot(x - 0.34, y - 0.3)
    if h < 0.12:
        c = mix(c, (1, 1, 1), (0.12 - h) / 0.12 * 0.45)
    return c


def lock_at(x, y):
    """The padlock's colour at (x, y) of the unit square, y down; None outside."""
    # Body: a rounded rectangle in the lower part.
    bx0, bx1, by0, by1, br = 0.18, 0.82, 0.44, 0.92, 0.08
    qx = min(max(x, bx0 + br), bx1 - br)
    qy = min(max(y, by0 + br), by1 - br)
    if (x - qx) ** 2 + (y - qy) ** 2 <= br * br:
        # The keyhole: a round head and a slot below it.
        if math.hypot(x - 0.5, y - 0.62) < 0.065 or (abs(x - 0.5) < 0.03 and 0.62 < y < 0.8):
            return KEYHOLE
        return mix(LOCK_BODY, LOCK_SHADE, (y - by0) / (by1 - by0) * 0.9 + (x - 0.5) * 0.3)
    # Shackle: a half ring standing on the body, with straight legs.
    r = math.hypot(x - 0.5, y - 0.34)
    if y <= 0.34 and 0.17 <= r <= 0.26:
        return mix(STEEL, STEEL_DARK, (x - 0.24) / 0.52)
    if 0.34 < y < 0.46 and (0.24 <= x <= 0.33 or 0.67 <= x <= 0.76):
        return mix(STEEL, STEEL_DARK, (x - 0.24) / 0.52)
    return None


def render(size, colour_at, samples=4):
    rows = []
    for py in range(size):
        row = bytearray([0])  # PNG filter: none
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            cover = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    if c is not None:
                        cover += 1
                        for i in range(3):
                            acc[i] += c[i]
            n = samples * samples
            rgb = [round(255 * min(max(a / cover, 0), 1)) for a in acc] if cover else [0, 0, 0]
            row += bytes(rgb + [round(255 * cover / n)])
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


PICTURES = [("coin", 128, coin_at), ("lock", 96, lock_at)]


def main():
    parser = argparse.ArgumentParser(description="Writes the pictures of the game's screens.")
    parser.add_argument("--out", metavar="DIR", help="write under DIR instead of %s" % CONTENT)
    out = os.path.join(os.path.abspath(parser.parse_args().out or CONTENT), "ui")
    os.makedirs(out, exist_ok=True)
    for name, size, draw in PICTURES:
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(png(size, render(size, draw)))
        print("gen_ui_pictures: wrote ui/%s.png (%d px)" % (name, size))


if __name__ == "__main__":
    main()
