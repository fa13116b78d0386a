"""The look of each environment, shared by the play content generator: the
sky, fog, sun and ambient light of its SkyAndFog and Light, the picture and
tint of its far ground, and the scenery that stands in its template (the
scenery beside a course is placed by the level, at its city markers, from
the city templates).

  0 Destruction  a city on a warm, hazy afternoon; paved squares far below
  1 Mega Ramp    a desert canyon under a high, hot sun; sand below
  2 Sky Track    high among clouds in a deep blue sky; no ground at all,
                 only cloud banks below and around
  3 Arena        a stadium at dusk under floodlights
  4 Free Ride    green hills on a clear morning

Colours are linear RGB 0..1; fog distances are metres from the camera; the
sun is the Light's rotation (pitch down, yaw) in degrees, sun_color its
light and sun_disc the colour of its disc in the sky; shadow is the share of
the direct light a shadow takes away; clouds are the sky's drifting layer
(cover 0..1, height above the camera in metres, wind in m/s along x and z).
"""
import json
import os
import struct

from content_common import CONTENT

LOOK = {
    0: dict(name="EnvDestruction",
            ground_ambient=[0.34, 0.31, 0.28], sun_disc=[1.0, 0.88, 0.68], sun_size=2.4, shadow=0.7,
            clouds=dict(cover=0.35, color=[1.0, 0.95, 0.9], height=650, scale=1.2, wind=[6, 2]),
            sky_top=[0.3, 0.52, 0.86], sky_horizon=[0.92, 0.8, 0.66], sky_below=[0.36, 0.34, 0.33],
            fog=[0.84, 0.76, 0.66], fog_start=140, fog_end=850, ambient=[0.46, 0.44, 0.46],
            sun=[36, -40, 0], sun_color=[1.0, 0.9, 0.74], sun_intensity=1.15,
            ground="paving", ground_tint=[0.9, 0.88, 0.86], ground_tile=20, ground_y=-40),
    1: dict(name="EnvMegaRamp",
            ground_ambient=[0.52, 0.38, 0.26], sun_disc=[1.0, 0.96, 0.85], sun_size=2.8, shadow=0.78,
            clouds=dict(cover=0.12, color=[1.0, 0.97, 0.92], height=900, scale=1.5, wind=[10, 0]),
            sky_top=[0.2, 0.44, 0.86], sky_horizon=[0.96, 0.83, 0.62], sky_below=[0.62, 0.45, 0.3],
            fog=[0.94, 0.8, 0.6], fog_start=220, fog_end=1100, ambient=[0.52, 0.43, 0.36],
            sun=[62, -20, 0], sun_color=[1.0, 0.95, 0.82], sun_intensity=1.25,
            ground="sand", ground_tint=[1, 1, 1], ground_tile=30, ground_y=-40),
    2: dict(name="EnvSkyTrack",
            ground_ambient=[0.56, 0.62, 0.72], sun_disc=[1.0, 0.98, 0.92], sun_size=2.2, shadow=0.6,
            clouds=dict(cover=0.55, color=[1.0, 1.0, 1.0], height=350, scale=1.4, wind=[14, 5]),
            sky_top=[0.08, 0.26, 0.78], sky_horizon=[0.74, 0.87, 1.0], sky_below=[0.8, 0.88, 0.98],
            fog=[0.84, 0.91, 1.0], fog_start=160, fog_end=950, ambient=[0.52, 0.57, 0.68],
            sun=[40, 30, 0], sun_color=[1.0, 0.98, 0.95], sun_intensity=1.1,
            ground=None),
    3: dict(name="EnvArena",
            ground_ambient=[0.26, 0.24, 0.3], sun_disc=[1.0, 0.7, 0.52], sun_size=3.2, shadow=0.65,
            clouds=dict(cover=0.5, color=[0.88, 0.6, 0.66], height=600, scale=1.0, wind=[4, 2]),
            sky_top=[0.07, 0.09, 0.26], sky_horizon=[0.62, 0.36, 0.44], sky_below=[0.12, 0.1, 0.14],
            fog=[0.32, 0.24, 0.34], fog_start=160, fog_end=700, ambient=[0.42, 0.42, 0.52],
            sun=[22, 160, 0], sun_color=[1.0, 0.86, 0.76], sun_intensity=1.15,
            ground="paving", ground_tint=[0.32, 0.32, 0.36], ground_tile=20, ground_y=-40),
    4: dict(name="EnvFreeRide",
            ground_ambient=[0.3, 0.38, 0.25], sun_disc=[1.0, 0.96, 0.82], sun_size=2.3, shadow=0.72,
            clouds=dict(cover=0.4, color=[1.0, 1.0, 1.0], height=700, scale=1.2, wind=[8, 3]),
            sky_top=[0.26, 0.56, 0.95], sky_horizon=[0.8, 0.92, 1.0], sky_below=[0.3, 0.4, 0.3],
            fog=[0.78, 0.88, 0.96], fog_start=220, fog_end=1150, ambient=[0.45, 0.5, 0.47],
            sun=[45, -60, 0], sun_color=[1.0, 0.97, 0.88], sun_intensity=1.1,
            ground="grass", ground_tint=[1, 1, 1], ground_tile=25, ground_y=0),
}


def sky_light(h, look):
    """The environment's Sun (a Light, which casts the shadows) and Sky (its
    SkyAndFog: gradient, sun disc, cloud layer, ambient light and fog)."""
    c = look["clouds"]
    return [
        h.obj("Sun", rot=look["sun"], comps=[{"type": "Light", "color": h.r(look["sun_color"]),
                                              "intensity": look["sun_intensity"], "shadows": True,
                                              "shadowStrength": look["shadow"]}]),
        h.obj("Sky", comps=[{"type": "SkyAndFog", "skyTop": h.r(look["sky_top"]),
                             "skyHorizon": h.r(look["sky_horizon"]), "skyBelow": h.r(look["sky_below"]),
                             "ambient": h.r(look["ambient"]), "groundAmbient": h.r(look["ground_ambient"]),
                             "fog": True, "fogColor": h.r(look["fog"]),
                             "fogStart": look["fog_start"], "fogEnd": look["fog_end"],
                             "sunColor": h.r(look["sun_disc"]), "sunSize": look["sun_size"],
                             "cloudCover": c["cover"], "cloudColor": h.r(c["color"]), "cloudHeight": c["height"],
                             "cloudScale": c["scale"], "wind": h.r(c["wind"])}]),
    ]


def far_ground(h, look, size=3000):
    """The ground far below the courses: the environment's picture, tiled
    once every `ground_tile` metres; none for an environment without ground."""
    if not look.get("ground"):
        return None
    return h.mesh("plane", [size, 1, size], texture=look["ground"], color=look["ground_tint"],
                  scale_uv=[1.0 / look["ground_tile"]] * 2)


def scenery(h, e):
    """Scenery that stands in environment e's template, away from any course."""
    if e == 2:
        # Cloud banks below the track, deeper ones further down, and a few
        # high ones far out: wherever the player looks there is sky.
        return [h.obj("CloudsBelow", pos=[0, -90, 300], comps=[h.model("scenery/clouds.glb")]),
                h.obj("CloudsDeep", pos=[0, -160, 300], rot=[0, 70, 0], scale=[1.6, 1.2, 1.6],
                      comps=[h.model("scenery/clouds.glb")]),
                h.obj("CloudsHigh", pos=[0, 150, 300], rot=[0, 150, 0], scale=[1.8, 1, 1.8],
                      comps=[h.model("scenery/clouds.glb")])]
    if e == 4:
        return free_ride_groves(h)
    return []


# Groves of trees and boulders on the Free Ride world's open grass, clear of
# its roads, ramps, hills, loop and half-pipe (each grove is about 45 m across).
GROVES = [(120, -40, 0), (-130, 30, 70), (-380, 150, 140), (380, -130, 200), (140, 390, 30), (-160, -390, 250),
          (390, 300, 110), (-400, -120, 300)]
GROVE_MODEL = "scenery/grove.glb"
# A piece of the grove taller than this is a tree, the rest are boulders.
TREE_HEIGHT = 4.0
TRUNK = [0.8, 3.0, 0.8]  # the box that stops a car at a tree: its trunk, up to the lowest branches


def free_ride_groves(h):
    """The groves, each with the colliders of its pieces: a box round every
    tree's trunk and the hull of every boulder, read from the grove model
    itself so they stay where the art generator puts the pieces."""
    solid = grove_colliders(h)
    return [h.obj("Grove%d" % i, pos=[x, 0, z], rot=[0, yaw, 0], comps=[h.model(GROVE_MODEL)], children=solid)
            for i, (x, z, yaw) in enumerate(GROVES)]


def grove_colliders(h):
    kids = []
    for k, verts in enumerate(glb_pieces(os.path.join(CONTENT, "models", GROVE_MODEL))):
        top = max(v[1] for v in verts)
        if top > TREE_HEIGHT:
            # The trunk stands at the piece's origin, which is where the
            # lowest ring of vertices (the trunk's foot) is centred.
            foot = [v for v in verts if v[1] < 1e-3]
            x = sum(v[0] for v in foot) / len(foot)
            z = sum(v[2] for v in foot) / len(foot)
            kids.append(h.obj("Trunk%02d" % k, pos=[x, TRUNK[1] / 2, z], comps=[{"type": "BoxCollider", "size": TRUNK}]))
        else:
            hull = sorted({tuple(h.r(v, 2)) for v in verts})
            kids.append(h.obj("Boulder%02d" % k, comps=[{"type": "MeshCollider", "convex": True,
                                                         "vertices": [list(v) for v in hull]}]))
    return kids


def glb_pieces(path):
    """The vertex positions of each mesh node of a binary glTF file, in the
    engine's axes (the file's x mirrored, as the model reader does), in the
    space of the file's root. Only each mesh node's own transform is applied:
    the art generator writes a model of pieces as an untransformed root node
    over one node per piece."""
    try:
        with open(path, "rb") as f:
            data = f.read()
        magic, _, _ = struct.unpack_from("<III", data, 0)
        if magic != 0x46546C67:
            raise ValueError("not a binary glTF file")
        json_len, _ = struct.unpack_from("<II", data, 12)
        gltf = json.loads(data[20:20 + json_len])
        bin_at = 20 + json_len
        bin_len, _ = struct.unpack_from("<II", data, bin_at)
        blob = data[bin_at + 8:bin_at + 8 + bin_len]
    except (OSError, ValueError, struct.error) as e:
        raise SystemExit("%s: cannot be read (%s); run the art generator first (scripts/gen_assets.sh)" % (path, e))
    pieces = []
    for node in gltf["nodes"]:
        if "mesh" not in node:
            continue
        t = node.get("translation", [0, 0, 0])
        q = node.get("rotation", [0, 0, 0, 1])
        verts = []
        for prim in gltf["meshes"][node["mesh"]]["primitives"]:
            acc = gltf["accessors"][prim["attributes"]["POSITION"]]
            view = gltf["bufferViews"][acc["bufferView"]]
            start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
            stride = view.get("byteStride", 12)
            for i in range(acc["count"]):
                v = rotate(q, struct.unpack_from("<fff", blob, start + i * stride))
                verts.append([-(v[0] + t[0]), v[1] + t[1], v[2] + t[2]])
        pieces.append(verts)
    return pieces


def rotate(q, v):
    """v turned by the unit quaternion q = (x, y, z, w)."""
    x, y, z, w = q
    # t = 2 (q.xyz x v); v' = v + w t + q.xyz x t
    tx, ty, tz = 2 * (y * v[2] - z * v[1]), 2 * (z * v[0] - x * v[2]), 2 * (x * v[1] - y * v[0])
    return [v[0] + w * tx + (y * tz - z * ty), v[1] + w * ty + (z * tx - x * tz), v[2] + w * tz + (x * ty - y * tx)]
