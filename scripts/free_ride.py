"""The Free Ride world: about a square kilometre of open ground to drive
without a goal, closed all round by steep hills and a wall behind them so
the car cannot leave it. Inside: a ring road and two crossing roads, gentle
hills, kicker ramps, a loop, a half-pipe, coins and nitro spread around and
loose crates. Its AutopilotPath is a tour (tourSeconds > 0): --autoplay
drives it for that long and then ends the run.

The world has no level list, so its root brings its own LevelController
that places the chosen vehicle at PlayerStart.
"""
import math

from content_common import STRIPES_UV

HALF = 500.0        # the world spans -HALF..HALF in x and z
RING = 180.0        # the ring road's half size
ROAD_W = 14.0
TOUR_SECONDS = 60   # how long the autopilot's tour lasts


def convex(h, verts):
    return {"type": "MeshCollider", "convex": True, "vertices": h.r(verts)}


def dome(h, name, x, z, rx, ry, rz, color):
    """A hill: the upper half of an ellipsoid, `ry` high."""
    verts = [[0, ry, 0]]
    for ring in range(1, 5):
        a = math.pi / 2 * ring / 4
        for k in range(12):
            b = 2 * math.pi * k / 12
            verts.append([rx * math.sin(a) * math.cos(b), ry * math.cos(a), rz * math.sin(a) * math.sin(b)])
    return h.obj(name, pos=[x, 0, z], comps=[convex(h, verts), h.mesh("sphere", [2 * rx, 2 * ry, 2 * rz], color=color)])


def segment_ring(h, name, centre, radius, width, count, plane, arc=(0.0, 360.0), shift=0.0, color=(0.9, 0.9, 0.92)):
    """Boxes laid edge to edge along a circle of `radius` (their inner faces
    on it), in the y-z plane (`plane` "yz", a loop whose later boxes move
    `shift` metres along x) or the x-y plane ("xy", a pipe's cross-section)."""
    kids = []
    a0, a1 = arc
    steps = max(2, int(abs(a1 - a0) / 360.0 * count))
    seg = 2 * math.pi * radius * abs(a1 - a0) / 360.0 / steps * 1.08
    for i in range(steps):
        a = math.radians(a0 + (a1 - a0) * (i + 0.5) / steps)
        t = (i + 0.5) / steps
        if plane == "yz":
            # Angle 0 at the bottom, rising along +z first.
            y, z = radius - (radius + 0.25) * math.cos(a), (radius + 0.25) * math.sin(a)
            kids.append(h.obj("Seg%02d" % i, pos=[shift * t, y, z], rot=[-math.degrees(a), 0, 0], comps=[
                {"type": "BoxCollider", "size": h.r([width, 0.5, seg])},
                h.mesh("box", [width, 0.5, seg], color=list(color))]))
        else:
            # Angle 0 at the bottom, rising along +x first.
            x, y = (radius + 0.25) * math.sin(a), radius - (radius + 0.25) * math.cos(a)
            kids.append(h.obj("Seg%02d" % i, pos=[x, y, 0], rot=[0, 0, math.degrees(a)], comps=[
                {"type": "BoxCollider", "size": h.r([seg, 0.5, width])},
                h.mesh("box", [seg, 0.5, width], color=list(color))]))
    return h.obj(name, pos=centre, children=kids)


def world(h, use, sky_light, look, wedge_hull, ground):
    """The env4 template; `ground` is the ground's mesh renderer."""
    name = look["name"]
    kids = list(sky_light(look))
    kids.append(h.obj("Ground", pos=[0, 0, 0], comps=[{"type": "PlaneCollider"}, ground]))
    kids.append(h.obj("PlayerStart", pos=[-RING, 1.2, 0], comps=[{"type": "PlayerPositionGizmos"}]))
    kids += [h.obj("CityA", pos=[-HALF - 80, 40, 0], rot=[0, 90, 0]), h.obj("CityB", pos=[HALF + 80, 40, 0], rot=[0, -90, 0])]
    # Roads: the ring and a cross through the middle, painted on the ground.
    roads = []
    for i, (x, z, length, yaw) in enumerate([(0, -RING, 2 * RING + ROAD_W, 90), (0, RING, 2 * RING + ROAD_W, 90),
                                            (-RING, 0, 2 * RING, 0), (RING, 0, 2 * RING, 0),
                                            (0, 0, 2 * RING, 0), (0, 0, 2 * RING, 90)]):
        # The road picture's centre line runs along the box's own z.
        roads.append(h.obj("Road%d" % i, pos=[x, 0.02 + 0.005 * (i % 2), z], rot=[0, yaw, 0], comps=[
            h.mesh("box", [ROAD_W, 0.04, length], texture="road", scale_uv=[1.0 / ROAD_W, 1.0 / 16])]))
    kids += roads
    # The edge: steep hills all round and a wall behind them.
    edge = []
    k = 0
    for side in range(4):
        for i in range(9):
            t = -HALF + 60 + (2 * HALF - 120) * i / 8
            x, z = [(t, -HALF + 30), (t, HALF - 30), (-HALF + 30, t), (HALF - 30, t)][side]
            edge.append(dome(h, "EdgeHill%02d" % k, x, z, 70, 34 + (i * 7 % 3) * 6, 70, [0.36, 0.5, 0.28]))
            k += 1
    for n, pos, size in (("WallNorth", [0, 10, HALF], [2 * HALF + 2, 20, 2]), ("WallSouth", [0, 10, -HALF], [2 * HALF + 2, 20, 2]),
                         ("WallEast", [HALF, 10, 0], [2, 20, 2 * HALF + 2]), ("WallWest", [-HALF, 10, 0], [2, 20, 2 * HALF + 2])):
        edge.append(h.obj(n, pos=pos, comps=[{"type": "BoxCollider", "size": size},
                                             h.mesh("box", size, color=[0.5, 0.45, 0.4])]))
    kids.append(h.obj("Edge", children=edge))
    # Gentle hills between the roads.
    for i, (x, z, rx, ry) in enumerate([(-90, -90, 40, 6), (95, 80, 45, 8), (-100, 110, 35, 5), (110, -100, 30, 7),
                                        (280, 280, 50, 12), (-280, -300, 55, 10), (300, -260, 40, 9), (-300, 260, 45, 11)]):
        kids.append(dome(h, "Hill%d" % i, x, z, rx, ry, rx, [0.45, 0.62, 0.32]))
    # Kicker ramps: on the ring road (the tour jumps them) and about the world.
    spots = [(-RING, 60, 0, 12, 3.0, 12, "RingRamp0"), (RING, -60, 180, 12, 3.0, 12, "RingRamp1"),
             (-40, 120, 30, 10, 5, 18, "Ramp0"), (50, 110, -20, 8, 4, 14, "Ramp1"), (0, 60, 0, 12, 7, 22, "Ramp2"),
             (-240, 40, 90, 8, 3, 12, "Ramp3"), (250, 30, -90, 8, 3, 12, "Ramp4"), (30, -300, 180, 10, 4.5, 16, "Ramp5")]
    for x, z, yaw, w, ht, l, n in spots:
        kids.append(h.obj(n, pos=[x, 0, z], rot=[0, yaw, 0], comps=[
            {"type": "MeshCollider", "convex": True, "vertices": wedge_hull(w, ht, l)}, h.ramp([w, ht, l])]))
    # A loop: the run-in along +z, the loop drifting 7 m sideways so its way
    # out passes beside its way in.
    loop_r = 9.0
    kids.append(h.obj("Loop", pos=[-300, 0, -60], children=[
        h.obj("RunIn", pos=[0, 0.05, -30], comps=[h.mesh("box", [8, 0.1, 60], texture="stripes", scale_uv=STRIPES_UV)]),
        segment_ring(h, "Ring", [0, 0, 0], loop_r, 6, 28, "yz", shift=7.0, color=(0.95, 0.3, 0.2))]))
    # A half-pipe along +z: two quarter pipes facing each other over a flat floor.
    pipe = []
    pipe_r = 8.0
    pipe.append(h.obj("Floor", pos=[0, 0.1, 0], comps=[{"type": "BoxCollider", "size": [12, 0.2, 80]},
                                                       h.mesh("box", [12, 0.2, 80], color=[0.75, 0.75, 0.78])]))
    pipe.append(segment_ring(h, "Right", [6, 0, 0], pipe_r, 80, 32, "xy", arc=(0, 90), color=(0.3, 0.6, 0.95)))
    pipe.append(segment_ring(h, "Left", [-6, 0, 0], pipe_r, 80, 32, "xy", arc=(0, -90), color=(0.3, 0.6, 0.95)))
    kids.append(h.obj("HalfPipe", pos=[300, 0, 40], children=pipe))
    # Coins and nitro spread around: along the roads and on the features.
    coins = []
    for i in range(40):
        a = 2 * math.pi * i / 40
        r = RING if i % 2 == 0 else RING * 0.5
        coins.append(use("templates/props/coin", "Coin%02d" % i, pos=[r * math.sin(a), 0, r * math.cos(a)]))
    for i, p in enumerate([[-300, 2 * loop_r + 0.5, -60], [300, 0, 40], [280, 12.5, 280], [-280, 10.5, -300]]):
        coins.append(use("templates/props/coin", "CoinFeature%d" % i, pos=p))
    kids += coins
    kids += [use("templates/props/nitro", "Nitro%d" % i, pos=p) for i, p in enumerate(
        [[20, 0, -RING], [-RING, 0, -20], [RING, 0, 20], [0, 0, RING], [-150, 0, -150], [160, 0, 150], [0, 0, 0],
         [-300, 0, -110]])]
    # Loose crates; on a desktop, left Alt and the right mouse button pick one up to move it.
    kids += [h.obj("Crate%d" % i, pos=[x, 0.8, z], comps=[
        {"type": "RigidBody", "mass": 40, "angularDrag": 0.2}, {"type": "BoxCollider", "size": [1.6, 1.6, 1.6]},
        h.mesh("box", [1.6, 1.6, 1.6], color=[0.65, 0.45, 0.2]), {"type": "Nl_DragObject"}])
        for i, (x, z) in enumerate([(-12, 30), (-14, 32), (-13, 34.5), (14, 80), (16, 82)])]
    # The tour: clockwise laps of the ring road from the start on its west
    # side, jumping the ring's two ramps; the straights are filled with a
    # point every 20 m.
    corner = 30.0
    corners = [(-RING + corner, RING - corner, 180), (RING - corner, RING - corner, 90),
               (RING - corner, -RING + corner, 0), (-RING + corner, -RING + corner, -90)]
    path = [{"position": h.r([-RING, 0, 0], 2), "speed": 8, "nitro": False}]
    prev = (-RING, 0.0)
    for lap in range(3):
        for cx, cz, a0 in corners:
            for j in range(7):
                a = math.radians(a0 - 90 * j / 6)
                x, z = cx + corner * math.cos(a), cz + corner * math.sin(a)
                dx, dz = x - prev[0], z - prev[1]
                n = max(1, int(math.hypot(dx, dz) // 20))
                for s_ in range(1, n + 1):
                    path.append({"position": h.r([prev[0] + dx * s_ / n, 0, prev[1] + dz * s_ / n], 2),
                                 "speed": 14 if j else 22, "nitro": False})
                prev = (x, z)
    comps = [
        {"type": "LevelController", "playerPositionToInstantiate": {"ref": name + "/PlayerStart"},
         "CitiesToInstantiate": [{"ref": name + "/CityA"}, {"ref": name + "/CityB"}]},
        {"type": "AutopilotPath", "title": "Free Ride", "tourSeconds": TOUR_SECONDS, "points": path}]
    return h.obj(name, comps=comps, children=kids)
