#!/usr/bin/env python3
"""Writes the demo catalogue of the studio's services into content/services/,
laid out by the paths the game downloads from, so any static web server can
host the folder (scripts/serve-services.sh serves it on 127.0.0.1):

    ads/flags.json               display flags per application identifier
    promo/links.json             store links of the four promoted games
    promo/names.json             their names and descriptions
    promo/icon1.png ... icon4.png
    promo/interstitial.json      the two games of the full-screen promotion
    promo/interstitial1.png, interstitial2.png

The four games are made up; their icons and pictures are drawn here.
"""
import json
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_common import output_root  # noqa: E402

THIS_GAME = "com.stuntline.game"

# (identifier, name, description, colour, accent, shape)
GAMES = [
    ("com.stuntline.ramprush", "Ramp Rush", "Launch off giant ramps and land perfect flips.",
     (245, 180, 20), (30, 30, 30), "ramp"),
    ("com.stuntline.dunedrift", "Dune Drift", "Slide a buggy across endless desert dunes.",
     (230, 120, 50), (255, 235, 180), "dunes"),
    ("com.stuntline.skyloop", "Sky Loop", "Race through loops floating above the clouds.",
     (60, 150, 240), (255, 255, 255), "loop"),
    ("com.stuntline.cratecrash", "Crate Crash", "Smash through stacks of crates against the clock.",
     (120, 200, 70), (110, 70, 30), "crates"),
]


def market(identifier):
    return "market://details?id=" + identifier


def png(width, height, pixel):
    """A PNG file of width x height whose pixel(x, y) gives (r, g, b)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def icon_pixel(game, size):
    _, _, _, colour, accent, shape = game
    dark = mix(colour, (0, 0, 0), 0.35)

    def inside(u, v):
        if shape == "ramp":  # a wedge with a car-sized block flying over it
            return (v > 0.55 and u > 0.15 and v > 1.25 - u) or (0.55 < u < 0.8 and 0.2 < v < 0.35)
        if shape == "dunes":  # two rolling hills
            return v > 0.62 + 0.12 * ((u * 6.0) % 2.0 - 1.0) ** 2 or (u - 0.7) ** 2 + (v - 0.3) ** 2 < 0.01
        if shape == "loop":  # a ring
            r = ((u - 0.5) ** 2 + (v - 0.5) ** 2) ** 0.5
            return 0.22 < r < 0.32 or (v > 0.78 and 0.1 < u < 0.9)
        # crates: a stack of three boxes
        return ((0.15 < u < 0.45 or 0.55 < u < 0.85) and 0.55 < v < 0.85) or (0.35 < u < 0.65 and 0.22 < v < 0.52)

    def pixel(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        # rounded square: outside the corners is the dark frame colour
        cx, cy = min(u, 1 - u), min(v, 1 - v)
        if cx < 0.04 or cy < 0.04:
            return dark
        if inside(u, v):
            return accent
        return mix(colour, dark, v * 0.5)

    return pixel


def picture_pixel(game, width, height):
    icon = icon_pixel(game, height)
    colour = game[3]
    far = mix(colour, (255, 255, 255), 0.55)

    def pixel(x, y):
        left = (width - height) // 2
        if left <= x < left + height:
            return icon(x - left, y)
        t = y / height
        return mix(far, colour, t)

    return pixel


def write(root, rel, data):
    path = os.path.join(root, "services", rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode) as f:
        f.write(data)


def document(value):
    return json.dumps(value, indent=2) + "\n"


def main():
    root = output_root(__doc__.splitlines()[0])
    flags = {"apps": [{"BundleId": THIS_GAME, "ShowAdsFlag": True, "ShowCustomNativeAdsFlag": True,
                       "BundleVersionCode": ""}]}
    for g in GAMES:
        flags["apps"].append({"BundleId": g[0], "ShowAdsFlag": True, "ShowCustomNativeAdsFlag": False,
                              "BundleVersionCode": ""})
    write(root, "ads/flags.json", document(flags))
    write(root, "promo/links.json", document({"Gameurl%d" % (i + 1): market(g[0]) for i, g in enumerate(GAMES)}))
    names = {}
    for i, g in enumerate(GAMES):
        names["GameName%d" % (i + 1)] = g[1]
        names["GameDesc%d" % (i + 1)] = g[2]
    write(root, "promo/names.json", document(names))
    for i, g in enumerate(GAMES):
        write(root, "promo/icon%d.png" % (i + 1), png(128, 128, icon_pixel(g, 128)))
    write(root, "promo/interstitial.json", document({"FirstGameBundleID": GAMES[0][0], "Gameurl1": market(GAMES[0][0]),
                                                     "Gameurl2": market(GAMES[1][0])}))
    for i, g in enumerate(GAMES[:2]):
        write(root, "promo/interstitial%d.png" % (i + 1), png(640, 360, picture_pixel(g, 640, 360)))


if __name__ == "__main__":
    main()
