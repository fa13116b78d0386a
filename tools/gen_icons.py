#!/usr/bin/env python3
"""Writes the notification icons content/icons/icon_0.png (small, 64 px) and
content/icons/icon_1.png (large, 256 px): a car jumping off a striped ramp
under a blue sky, on a rounded tile.

Run from anywhere:  python3 tools/gen_icons.py [--out DIR]
The outputs are committed; the drawing is plain arithmetic, so a run writes
the same bytes every time (the content check compares them).
"""
import argparse
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "content"))

SKY_TOP = (0.18, 0.45, 0.95)
SKY_LOW = (0.62, 0.84, 1.0)
GRASS = (0.3, 0.72, 0.3)
YELLOW = (1.0, 0.82, 0.1)
BLACK = (0.1, 0.1, 0.14)
RED = (0.93, 0.22, 0.2)
GLASS = (0.75, 0.9, 1.0)
TYRE = (0.12, 0.12, 0.14)


def rounded_tile(x, y, radius):
    """Inside the unit tile with rounded corners."""
    cx = min(max(x, radius), 1 - radius)
    cy = min(max(y, radius), 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def rotate(x, y, cx, cy, angle):
    c, s = math.cos(angle), math.sin(angle)
    dx, dy = x - cx, y - cy
    return cx + c * dx - s * dy, cy + s * dx + c * dy


def colour_at(x, y):
    """The colour at (x, y) of the unit tile, y down; None outside."""
    if not rounded_tile(x, y, 0.18):
        return None
    # Sky, then grass below the horizon.
    t = min(max(y / 0.7, 0), 1)
    c = tuple(a + (b - a) * t for a, b in zip(SKY_TOP, SKY_LOW))
    if y > 0.72:
        c = GRASS
    # The ramp: a wedge rising to the right, striped yellow and black.
    if 0.06 < x < 0.62 and y < 0.86 and y > 0.86 - (x - 0.06) * 0.55:
        stripe = int((x + y * 0.6) * 9) % 2
        c = YELLOW if stripe == 0 else BLACK
    # The car, tilted nose up over the ramp's lip.
    lx, ly = rotate(x, y, 0.7, 0.36, math.radians(18))
    if 0.52 < lx < 0.9 and 0.33 < ly < 0.43:
        c = RED
    if 0.6 < lx < 0.8 and 0.25 < ly < 0.34 and ly > 0.25 + (0.62 - lx) * 0.4:
        c = GLASS if 0.63 < lx < 0.77 and ly > 0.27 else RED
    for wx in (0.6, 0.82):
        if (lx - wx) ** 2 + (ly - 0.44) ** 2 < 0.045 ** 2:
            c = TYRE
    return c


def render(size, samples=4):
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
            if cover:
                rgb = [round(255 * a / cover) for a in acc]
            else:
                rgb = [0, 0, 0]
            row += bytes(rgb + [round(255 * cover / n)])
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    parser = argparse.ArgumentParser(description="Writes the notification icons.")
    parser.add_argument("--out", metavar="DIR", help="write under DIR instead of %s" % CONTENT)
    out = os.path.join(os.path.abspath(parser.parse_args().out or CONTENT), "icons")
    os.makedirs(out, exist_ok=True)
    for name, size in (("icon_0", 64), ("icon_1", 256)):
        path = os.path.join(out, name + ".png")
        with open(path, "wb") as f:
            f.write(png(size, render(size)))
        print("gen_icons: wrote icons/%s.png (%d px)" % (name, size))


if __name__ == "__main__":
    main()
