#!/usr/bin/env python3
"""Writes the house ad network's catalogue (content/ads/catalogue.json) and
the pictures of its creatives (content/ads/*.png): the studio's other
titles, each with a title, a body, a call to action, a picture and the
store address a press opens.

Run from anywhere:  python3 scripts/gen_ads.py [--out DIR]
The outputs are committed; run it again after changing a creative here.
The pictures are drawn in code (sky, ground, a road and the title's own
shapes) and written as PNG with zlib, so nothing beyond Python is needed.
"""
import json
import math
import os
import struct
import zlib

from content_common import output_root

ROOT = output_root("Writes the house ad network's catalogue and pictures.")
W, H = 512, 256

# (id, title, body, call to action, store id, sky top, sky bottom, ground, accent, motif)
CREATIVES = [
    ("skyline_drift", "Skyline Drift", "Slide through neon rooftops at midnight.", "INSTALL",
     "com.stuntline.skylinedrift", (20, 10, 60), (160, 40, 140), (30, 30, 45), (255, 60, 200), "towers"),
    ("mud_monsters", "Mud Monsters", "Big wheels, deep mud, bigger jumps.", "PLAY FREE",
     "com.stuntline.mudmonsters", (90, 160, 230), (200, 225, 245), (110, 75, 40), (255, 140, 20), "hills"),
    ("ramp_riders", "Ramp Riders", "Bikes, loops and a sea of ramps.", "INSTALL",
     "com.stuntline.rampriders", (40, 120, 220), (150, 210, 255), (60, 160, 70), (255, 220, 30), "ramps"),
    ("tow_town", "Tow Town", "Tow the whole city home, one truck at a time.", "GET IT",
     "com.stuntline.towtown", (250, 150, 60), (255, 220, 150), (70, 70, 80), (40, 200, 255), "trucks"),
]


def lerp(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


class Canvas(list):
    """Rows of pixels; writes outside the picture are dropped."""

    def put(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self[y][x] = c


def picture(sky_top, sky_bottom, ground, accent, motif):
    horizon = int(H * 0.62)
    px = Canvas([(0, 0, 0)] * W for _ in range(H))
    for y in range(H):
        for x in range(W):
            if y < horizon:
                c = lerp(sky_top, sky_bottom, y / horizon)
            else:
                c = lerp(ground, tuple(max(0, v - 40) for v in ground), (y - horizon) / (H - horizon))
            px.put(x, y, c)
    # A road running to the horizon, with a dashed centre line.
    for y in range(horizon, H):
        t = (y - horizon) / (H - horizon)
        half = int(20 + 200 * t)
        for x in range(W // 2 - half, W // 2 + half):
            if 0 <= x < W:
                px.put(x, y, (55, 55, 62))
        if int(t * 12) % 2 == 0:
            for x in range(W // 2 - max(1, int(4 * t)), W // 2 + max(1, int(4 * t)) + 1):
                px.put(x, y, (240, 230, 120))
    # The title's motif along the horizon, in its accent colour.
    for i in range(9):
        cx = 30 + i * 58
        if motif == "towers":
            h = 40 + (i * 37) % 70
            for y in range(horizon - h, horizon):
                for x in range(cx - 14, cx + 14):
                    lit = (x // 6 + y // 8) % 3 == 0
                    px.put(x, y, accent if lit else (25, 15, 50))
        elif motif == "hills":
            for x in range(cx - 40, cx + 40):
                if 0 <= x < W:
                    h = int(30 * math.cos((x - cx) / 40 * math.pi / 2))
                    for y in range(horizon - h, horizon):
                        px.put(x, y, lerp(ground, accent, 0.25))
        elif motif == "ramps":
            for x in range(cx - 22, cx + 22):
                h = int((x - (cx - 22)) * 0.9)
                for y in range(horizon - h, horizon):
                    stripe = ((x + y) // 6) % 2 == 0
                    px.put(x, y, accent if stripe else (25, 25, 25))
        else:  # trucks
            for y in range(horizon - 26, horizon - 6):
                for x in range(cx - 20, cx + 14):
                    px.put(x, y, accent)
            for y in range(horizon - 36, horizon - 16):
                for x in range(cx + 2, cx + 14):
                    px.put(x, y, (230, 240, 250))
            for wx in (cx - 12, cx + 8):
                for y in range(horizon - 9, horizon):
                    for x in range(wx - 5, wx + 5):
                        px.put(x, y, (20, 20, 20))
    # A bright sun or moon.
    for y in range(20, 80):
        for x in range(400, 470):
            if (x - 435) ** 2 + (y - 50) ** 2 < 26 ** 2:
                px.put(x, y, lerp(accent, (255, 255, 255), 0.6))
    return px


def write_png(path, px):
    raw = b"".join(b"\x00" + bytes(v for c in row for v in (c[0], c[1], c[2], 255)) for row in px)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    out = os.path.join(ROOT, "ads")
    os.makedirs(out, exist_ok=True)
    entries = []
    for cid, title, body, cta, store, top, bottom, ground, accent, motif in CREATIVES:
        write_png(os.path.join(out, cid + ".png"), picture(top, bottom, ground, accent, motif))
        entries.append({"id": cid, "title": title, "body": body, "callToAction": cta,
                        "picture": "ads/%s.png" % cid, "address": "market://details?id=" + store})
    with open(os.path.join(out, "catalogue.json"), "w") as f:
        json.dump({"creatives": entries}, f, indent=1)
        f.write("\n")
    print("gen_ads: wrote %d creatives under %s" % (len(entries), os.path.normpath(out)))


if __name__ == "__main__":
    main()
