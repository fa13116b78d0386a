"""The level builder of the play content: a course laid piece by piece from
the player's marker at the origin, heading +z at first and turning left and
right as its pieces say, with the autopilot's racing line along it.

Pieces: straight road, turns and chicanes, climbs and drops, narrowing
decks, kicker jumps over a gap, table-tops, the mega ramp, boost pads,
moving sweepers, city crossings and loose props to smash. Every deck has
solid rails along both edges; the openings are deliberate (a crossing's side
streets, which end in a striped barrier, and the jumps' gaps). Each piece is
recorded by kind, so the generator can refuse two levels that repeat the
same sequence of pieces (check_distinct).

Conventions: y is up; a positive yaw turns +z towards +x (a right turn); a
deck's top is at the course height; a vehicle's root sits about 0.7 m above
the ground it rests on. Speeds are in metres per second.
"""
import math
import random

from content_common import STRIPES_UV, ref

G = 9.81
MAX_CHECKPOINT_GAP = 200  # metres of course between two checkpoints, at most
RAIL_H = 1.2              # rails stand this high over the deck: above every vehicle's chassis floor
RAIL_W = 0.5
CONTROLLER = "Level"      # level templates' root name
# Star targets of a level: its racing line's time times the slack plus the
# extra seconds (launches, landings and braking cost time), and this share of
# its coins.
STAR_TIME_SLACK = 1.25
STAR_TIME_EXTRA = 4.0
STAR_COIN_SHARE = 0.75

YELLOW = [1, 0.82, 0.1]
RED = [0.9, 0.12, 0.1]
WHITE = [1, 1, 1]

# Rail colours by environment (the look of the barriers).
RAIL_COLOR = {0: [0.9, 0.2, 0.15], 1: [0.95, 0.95, 0.95], 2: [0.95, 0.95, 0.95], 3: [0.85, 0.85, 0.9]}

# The loose props of the city streets: model, collider size, mass (kg).
LOOSE_PROPS = {
    "cone": ("props/cone.glb", [0.6, 0.8, 0.6], 4),
    "barrel": ("props/barrel.glb", [0.9, 1.2, 0.9], 25),
    "crate": ("props/crate.glb", [1.4, 1.4, 1.4], 30),
    "parked_car": ("props/parked_car.glb", [1.9, 1.4, 4.2], 700),
}


def fwd(yaw):
    a = math.radians(yaw)
    return (math.sin(a), 0.0, math.cos(a))


def right(yaw):
    a = math.radians(yaw)
    return (math.cos(a), 0.0, -math.sin(a))


def wedge_hull(h, w, ht, l):
    """Vertices of a ramp rising towards +z, bottom at y = 0, centred in x and z."""
    return h.r([[-w / 2, 0, -l / 2], [w / 2, 0, -l / 2], [-w / 2, 0, l / 2], [w / 2, 0, l / 2],
                [-w / 2, ht, l / 2], [w / 2, ht, l / 2]])


def check_distinct(levels):
    """Refuses (SystemExit) two levels laid with the same sequence of pieces.
    `levels` maps a level's name to its list of piece kinds."""
    seen = {}
    for name, pieces in levels.items():
        key = tuple(pieces)
        if key in seen:
            raise SystemExit("levels %s and %s are laid with the same pieces: %s"
                             % (seen[key], name, " ".join(pieces)))
        seen[key] = name


class Course:
    """One level's course under construction."""

    def __init__(self, h, env, index, title, width=16, start_y=0.0, cruise=24.0):
        self.h = h
        self.env, self.index, self.title = env, index, title
        self.width = width
        self.p = [0.0, start_y, 0.0]   # centre line at the end of the course so far
        self.yaw = 0.0
        self.dist = 0.0                # metres of course so far
        self.children = []
        self.path = []                 # (x, y, z, speed, nitro)
        self.cruise = cruise
        self.n = {}
        self.cities = []
        self.pieces = []               # kinds, in course order
        self.checkpoints = []          # course distance of every checkpoint
        self.last_checkpoint = 0.0
        self.goal = None               # course distance of the finish
        self.has_enemies = False
        self.reward = 1000
        self.lowest = start_y
        self.rng = random.Random(env * 1000 + index)
        self.fail_volume = True
        self.extra_points = []         # more points the fail volume must cover
        self.city_every = 170.0        # metres of course between city markers (None: no city)
        self.hunt = 0                  # the autopilot rams enemies ahead within this many metres
        self.star_time = None          # the star time, when the racing line does not give it
        self.add(h.obj("PlayerStart", pos=[0, start_y + 1.2, 0], comps=[{"type": "PlayerPositionGizmos"}]))
        self.point(self.p, 8)
        # The deck reaches back behind the start, closed by a barrier.
        self.slab_at(self.along(-20), 20)
        self.end_wall(-20)
        self.checkpoint(-8)

    # ------------------------------------------------------------ basics
    def name(self, kind):
        self.n[kind] = self.n.get(kind, 0) + 1
        return "%s%02d" % (kind, self.n[kind])

    def add(self, o):
        self.children.append(o)
        return o

    def piece(self, kind):
        self.pieces.append(kind)

    def point(self, p, speed, nitro=False):
        self.path.append((p[0], p[1], p[2], speed, nitro))

    def along(self, d, side=0.0, up=0.0, yaw=None, origin=None):
        """The point `d` metres ahead of the end of the course (or of
        `origin`), `side` metres to the right and `up` metres higher."""
        yaw = self.yaw if yaw is None else yaw
        o = self.p if origin is None else origin
        f, rt = fwd(yaw), right(yaw)
        return [o[0] + f[0] * d + rt[0] * side, o[1] + up, o[2] + f[2] * d + rt[2] * side]

    def advance(self, d):
        self.p = self.along(d)
        self.dist += d

    def rail_pair(self, length, width, y_local, gaps=()):
        """Rails along both edges of a deck object (as its children), in its
        own space: +z along the deck. `gaps` are (side, z0, z1) openings."""
        rails = []
        color = RAIL_COLOR[self.env]
        for side in (-1, 1):
            spans = [(-length / 2, length / 2)]
            for gs, g0, g1 in gaps:
                if gs != side:
                    continue
                nxt = []
                for a, b in spans:
                    if g1 <= a or g0 >= b:
                        nxt.append((a, b))
                        continue
                    if g0 > a:
                        nxt.append((a, g0))
                    if g1 < b:
                        nxt.append((g1, b))
                spans = nxt
            for a, b in spans:
                if b - a < 0.3:
                    continue
                rails.append(self.h.obj(self.name("Rail"), pos=[side * (width / 2 - RAIL_W / 2), y_local, (a + b) / 2],
                                        comps=[self.box([RAIL_W, RAIL_H, b - a]),
                                               self.h.mesh("box", [RAIL_W, RAIL_H, b - a], color=color)]))
        return rails

    def box(self, size, center=None, trigger=False):
        c = {"type": "BoxCollider", "size": self.h.r(size)}
        if center is not None:
            c["center"] = self.h.r(center)
        if trigger:
            c["trigger"] = True
        return c

    def slab_at(self, start, length, yaw=None, width=None, ext0=0.0, ext1=0.0, gaps=(), rails=True):
        """A deck `length` long from `start` along `yaw`, its top at start's
        height, lengthened by ext0 behind and ext1 ahead (to close the outer
        edge of a bend)."""
        yaw = self.yaw if yaw is None else yaw
        width = self.width if width is None else width
        total = length + ext0 + ext1
        c = self.along(length / 2 + (ext1 - ext0) / 2, up=-0.5, yaw=yaw, origin=start)
        kids = self.rail_pair(total, width, 0.5 + RAIL_H / 2, gaps) if rails else []
        return self.add(self.h.obj(self.name("Deck"), pos=c, rot=[0, yaw, 0], comps=[
            self.box([width, 1, total]),
            self.h.mesh("box", [width, 1, total], texture="road", scale_uv=[1.0 / width, 1.0 / 16])], children=kids))

    def wedge(self, kind, start, length, height, width, yaw=None, down=False, rails=False):
        """A striped ramp from `start` along `yaw` rising `height` over
        `length` (falling, with `down`: its high end at `start`)."""
        yaw = self.yaw if yaw is None else yaw
        c = self.along(length / 2, yaw=yaw, origin=start)
        if down:
            c[1] -= height
        kids = []
        if rails:
            # Sloped rails along the ramp's edges.
            pitch = math.degrees(math.atan2(height, length))
            slope = math.hypot(height, length)
            for side in (-1, 1):
                kids.append(self.h.obj(self.name("Rail"), pos=[side * (width / 2 + RAIL_W / 2), height / 2 + RAIL_H / 2 - 0.2, 0],
                                       rot=[-pitch, 0, 0], comps=[
                    self.box([RAIL_W, RAIL_H + 0.6, slope]),
                    self.h.mesh("box", [RAIL_W, RAIL_H + 0.6, slope], color=RAIL_COLOR[self.env])]))
        return self.add(self.h.obj(self.name(kind), pos=c, rot=[0, yaw + (180 if down else 0), 0], comps=[
            {"type": "MeshCollider", "convex": True, "vertices": wedge_hull(self.h, width, height, length)},
            self.h.ramp([width, height, length])], children=kids))

    # ------------------------------------------------------------ pickups and markers
    def coin_at(self, p):
        self.add(self.h_use("templates/props/coin", self.name("Coin"), p))

    def h_use(self, template, name, pos, rot=None):
        o = {"template": template, "name": name, "position": self.h.r(pos)}
        if rot is not None:
            o["rotation"] = self.h.r(rot)
        return o

    def nitro(self, d=0.0, side=0.0):
        self.add(self.h_use("templates/props/nitro", self.name("Nitro"), self.along(d, side)))

    def checkpoint(self, back=0.0):
        """A checkpoint `back` metres before the end of the course (a
        negative value puts it ahead), facing along the course."""
        p = self.along(-back)
        self.checkpoints.append(self.dist - back)
        self.last_checkpoint = self.dist - back
        self.add(self.h_use("templates/props/checkpoint", self.name("Checkpoint"), [p[0], p[1] + 1.0, p[2]],
                            rot=[0, self.yaw, 0]))

    def maybe_checkpoint(self, force=False):
        if force or self.dist - self.last_checkpoint >= 120:
            self.checkpoint(4)

    # ------------------------------------------------------------ road pieces
    def road(self, length, speed=None, nitro=False, coins=0, x_shift=0.0, props=0, gaps=(), lane=0.0):
        """Straight road. The racing line runs `lane` metres right of the
        centre, bulging by `x_shift` half way along."""
        speed = speed or self.cruise
        start = list(self.p)
        self.slab_at(start, length, gaps=gaps)
        steps = max(1, int(length // 10))
        for i in range(1, steps + 1):
            d = length * i / steps
            self.point(self.along(d, lane + x_shift * math.sin(math.pi * i / steps), origin=start), speed, nitro)
        for i in range(coins):
            d = length * (i + 0.5) / coins
            self.coin_at(self.along(d, lane + x_shift * math.sin(math.pi * (i + 0.5) / coins), origin=start))
        if props:
            self.scatter(start, length, props)
        self.advance(length)
        self.maybe_checkpoint()

    def turn(self, angle, radius=60.0, speed=None, coins=0):
        """A bend of `angle` degrees (positive: right) of `radius` metres,
        laid as short straight decks lengthened to close the outer edge."""
        self.piece("right" if angle > 0 else "left")
        speed = speed or min(self.cruise, math.sqrt(4.0 * radius))
        steps = max(2, int(math.ceil(abs(angle) / 6.0)))
        da = angle / steps
        chord = 2 * radius * math.sin(math.radians(abs(da)) / 2)
        ext = self.width / 2 * math.tan(math.radians(abs(da)) / 2) + 0.1
        coin_every = max(1, steps // coins) if coins else 0
        for i in range(steps):
            mid = self.yaw + da / 2
            start = list(self.p)
            self.slab_at(start, chord, yaw=mid, ext0=ext, ext1=ext)
            self.p = self.along(chord, yaw=mid, origin=start)
            self.dist += chord
            self.yaw += da
            self.point(self.p, speed)
            if coin_every and i % coin_every == coin_every // 2:
                self.coin_at(self.p)
            if self.dist - self.last_checkpoint >= 150:
                self.checkpoint(0)
        self.yaw = (self.yaw + 360) % 360

    def chicane(self, angle=20.0, radius=40.0, speed=None):
        self.piece("chicane")
        n = len(self.pieces)
        self.turn(angle, radius, speed)
        self.turn(-2 * angle, radius, speed)
        self.turn(angle, radius, speed)
        del self.pieces[n:]
        self.road(10)

    def climb(self, length, height, speed=None):
        """A ramp up onto a higher deck."""
        self.piece("climb")
        speed = speed or self.cruise
        self.wedge("Climb", self.p, length, height, self.width, rails=True)
        self.advance(length)
        self.p[1] += height
        self.point(self.p, speed)
        self.slab_at(self.p, 6)
        self.advance(6)

    def drop(self, length, height, speed=None):
        """A ramp down onto a lower deck."""
        self.piece("drop")
        speed = speed or self.cruise
        self.wedge("Drop", self.p, length, height, self.width, down=True, rails=True)
        self.advance(length)
        self.p[1] -= height
        self.lowest = min(self.lowest, self.p[1])
        self.point(self.p, speed)
        self.slab_at(self.p, 6)
        self.advance(6)

    def stripe_across(self, d=0.0, width=None, depth=2.0):
        """A yellow and black warning stripe painted across the deck."""
        width = self.width if width is None else width
        p = self.along(d, up=0.02)
        self.add(self.h.obj(self.name("Warning"), pos=p, rot=[0, self.yaw, 0], comps=[
            self.h.mesh("box", [width - 2 * RAIL_W, 0.04, depth], texture="stripes", scale_uv=STRIPES_UV)]))

    def narrow(self, width, length, speed=None, coins=0):
        """The deck narrows to `width` for `length` metres, behind a striped
        barrier across the lost edges, then widens again."""
        self.piece("narrow")
        wide = self.width
        self.stripe_across(-3, wide)
        self.barrier_across(wide, width)
        self.width = width
        self.road(length, speed=speed or self.cruise * 0.9, coins=coins)
        self.width = wide
        self.barrier_across(wide, width, facing_back=True)
        self.stripe_across(3, wide)

    def barrier_across(self, wide, narrow, facing_back=False):
        """Walls across the deck's edges where it changes from `wide` to `narrow`."""
        part = (wide - narrow) / 2
        if part <= 0.2:
            return
        for side in (-1, 1):
            p = self.along(0.25 if facing_back else -0.25, side * (narrow / 2 + part / 2), RAIL_H / 2)
            self.add(self.h.obj(self.name("Barrier"), pos=p, rot=[0, self.yaw, 0], comps=[
                self.box([part, RAIL_H, 0.5]), self.h.mesh("box", [part, RAIL_H, 0.5], texture="stripes",
                                                          scale_uv=STRIPES_UV)]))

    def end_wall(self, d=0.0):
        """A striped wall across the whole deck, `d` metres from the end of
        the course: the course's own ends are closed, not cliffs."""
        p = self.along(d + (0.25 if d < 0 else -0.25), up=RAIL_H * 0.75)
        self.add(self.h.obj(self.name("EndWall"), pos=p, rot=[0, self.yaw, 0], comps=[
            self.box([self.width, RAIL_H * 1.5, 0.5]),
            self.h.mesh("box", [self.width, RAIL_H * 1.5, 0.5], texture="stripes", scale_uv=STRIPES_UV)]))

    def boost_pad(self, push=8.0, top=40.0, speed=None):
        """A pad on the deck that pushes the player's vehicle forward."""
        self.piece("boost")
        self.road(10, speed=speed)
        p = self.along(-5, up=0.03)
        self.add(self.h.obj(self.name("BoostPad"), pos=p, rot=[0, self.yaw, 0], comps=[
            self.box([self.width - 2, 2, 4], center=[0, 1, 0], trigger=True),
            {"type": "BoostPad", "push": push, "topSpeed": top}], children=[
            self.h.obj("Pad", comps=[self.h.model("props/boost_pad.glb", size=[self.width - 4, 1, 4])])]))

    def sweepers(self, length=60, count=2, speed=None):
        """Blocks sliding to and fro across the left half of the deck; the
        racing line keeps to the right half, behind a painted stripe."""
        self.piece("sweepers")
        lane = self.width / 4 + 0.5
        start = list(self.p)
        self.road(length, speed=speed or self.cruise * 0.85, lane=lane)
        half = self.width / 2 - RAIL_W
        for i in range(count):
            d = length * (i + 1) / (count + 1)
            p = self.along(d, origin=start)
            period = 2.6 + 0.5 * i
            x0, x1 = -half + 1.6, -1.8
            self.add(self.h.obj(self.name("Sweeper"), pos=p, rot=[0, self.yaw, 0], children=[
                self.h.obj("Block", pos=[x0, 1.0, 0], comps=[
                    {"type": "RigidBody", "isKinematic": True, "useGravity": False, "mass": 500},
                    self.box([3, 2, 2]), self.h.mesh("box", [3, 2, 2], texture="stripes", scale_uv=STRIPES_UV),
                    {"type": "Animator", "startClip": "Sweep", "clips": [{"name": "Sweep", "loop": True, "curves": {
                        "position.x": self.h.r([[0, x0], [period / 2, x1], [period, x0]])}}]}])]))
        # The line's own half, marked along the middle of the deck.
        mid = self.along(-length / 2, up=0.02)
        self.add(self.h.obj(self.name("LaneLine"), pos=mid, rot=[0, self.yaw, 0], comps=[
            self.h.mesh("box", [0.4, 0.04, length], texture="stripes", scale_uv=STRIPES_UV)]))

    def crossing(self, speed=None, parked=2):
        """A city crossing: side streets open to the left and right through
        gaps in the rails and end in striped barriers, with parked cars and
        cones at their corners."""
        self.piece("crossing")
        side_w, side_l = 12.0, 22.0
        length = side_w + 8
        g0, g1 = -side_w / 2, side_w / 2
        start = list(self.p)
        self.road(length, speed=speed, gaps=[(-1, g0, g1), (1, g0, g1)])
        centre = self.along(-length / 2)
        for side in (-1, 1):
            syaw = self.yaw + 90 * side
            s0 = self.along(self.width / 2, yaw=syaw, origin=centre)
            self.slab_at(s0, side_l, yaw=syaw, width=side_w)
            end = self.along(side_l, yaw=syaw, origin=s0)
            bp = self.along(-0.25, up=RAIL_H / 2, yaw=syaw, origin=end)
            self.add(self.h.obj(self.name("Barrier"), pos=bp, rot=[0, syaw, 0], comps=[
                self.box([side_w, RAIL_H * 1.5, 0.5]),
                self.h.mesh("box", [side_w, RAIL_H * 1.5, 0.5], texture="stripes", scale_uv=STRIPES_UV)]))
            for k in range(parked):
                pp = self.along(6 + k * 7, side=3, yaw=syaw, origin=s0)
                self.loose("parked_car", pp, syaw + 90)
            self.loose("cone", self.along(1.5, side=-side_w / 2 + 1, yaw=syaw, origin=s0), 0)
            self.loose("cone", self.along(1.5, side=side_w / 2 - 1, yaw=syaw, origin=s0), 0)
        # Zebra stripes across the main road on both sides of the crossing.
        self.add(self.h.obj(self.name("Zebra"), pos=self.along(-length + 2, up=0.02), rot=[0, self.yaw, 0], comps=[
            self.h.mesh("box", [self.width - 1, 0.04, 2.5], texture="stripes", scale_uv=STRIPES_UV)]))
        self.add(self.h.obj(self.name("Zebra"), pos=self.along(-2, up=0.02), rot=[0, self.yaw, 0], comps=[
            self.h.mesh("box", [self.width - 1, 0.04, 2.5], texture="stripes", scale_uv=STRIPES_UV)]))

    def loose(self, kind, p, yaw):
        model, size, mass = LOOSE_PROPS[kind]
        self.add(self.h.obj(self.name(kind.title().replace("_", "")), pos=[p[0], p[1] + size[1] / 2 + 0.02, p[2]],
                            rot=[0, yaw, 0], comps=[
            {"type": "RigidBody", "mass": mass, "angularDrag": 0.3, "friction": 0.7},
            self.box(size)], children=[self.h.obj("Model", pos=[0, -size[1] / 2, 0], comps=[self.h.model(model)])]))

    def scatter(self, start, length, count):
        """Loose props along a stretch of road: cones and barrels over the
        whole width, crates near the edges."""
        kinds = ["cone", "cone", "barrel", "crate"]
        for i in range(count):
            d = length * (i + 0.5) / count
            kind = kinds[self.rng.randrange(len(kinds))]
            lim = self.width / 2 - 1.5
            side = self.rng.uniform(-lim, lim) if kind != "crate" else self.rng.choice([-1, 1]) * lim * 0.8
            self.loose(kind, self.along(d, side, origin=start), self.rng.uniform(0, 90))

    # ------------------------------------------------------------ jumps
    def jump(self, ramp_len, ramp_h, speed, land_len=40, land_h=None, gap_zone=None, coins=True, nitro_in=False,
             drop=0.0, after=40, checkpoint_before=True, kind="gap"):
        """A striped kicker at the end of the current deck, a gap, a landing
        ramp and a new deck `drop` metres lower. `speed` is the wanted speed
        on the approach."""
        self.piece(kind)
        h = self.h
        land_h = ramp_h * 0.8 if land_h is None else land_h
        theta = math.atan2(ramp_h, ramp_len)
        v = math.sqrt(max(25.0, speed * speed - 2 * G * ramp_h * 0.6))
        vz, vy = v * math.cos(theta), v * math.sin(theta)
        base_y = self.p[1]
        land_y = base_y - drop
        lip_y = base_y + ramp_h + 0.7
        f = 0.3
        target_y = land_y + land_h * (1 - f) + 0.7
        a, b, c = -G / 2, vy, lip_y - target_y
        t = (-b - math.sqrt(b * b - 4 * a * c)) / (2 * a)
        gap = max(6, vz * t - f * land_len)
        tl = gap / vz
        clearance = lip_y + vy * tl - G / 2 * tl * tl - 0.7 - (land_y + land_h)
        if clearance < 0.8:
            raise SystemExit("level %d/%d: jump at %.0f m clears the landing ramp by only %.1f m"
                             % (self.env, self.index, self.dist + 30, clearance))
        # A checkpoint before the run-up when approach, flight and landing
        # would leave too long a stretch without one; a vehicle respawned at
        # a checkpoint needs a run-up of about 70 m to reach the speed again.
        approach = max(30.0, 70 - (self.dist - self.last_checkpoint)) if checkpoint_before else 30
        if checkpoint_before and self.dist + approach + gap + land_len - min(12.0, land_len / 4) - self.last_checkpoint > MAX_CHECKPOINT_GAP - 10:
            self.maybe_checkpoint(force=True)
            approach = 70
        if approach > 30:
            self.road(approach - 30, speed=speed)
        self.road(30, speed=speed, nitro=nitro_in)
        self.wedge("Kicker", self.along(-ramp_len), ramp_len, ramp_h, self.width - 2)
        lip = list(self.p)
        lip_d = self.dist
        self.point(self.along(0, up=ramp_h), speed)
        steps = 6
        for i in range(1, steps + 1):
            tt = t * i / (steps + 1)
            dd, yy = vz * tt, lip_y + vy * tt - G / 2 * tt * tt
            p = self.along(dd, origin=lip)
            p[1] = yy - 0.7
            self.point(p, speed)
            if coins and i % 2 == 0:
                q = list(p)
                q[1] = yy - 1.2
                self.coin_at(q)
        if gap_zone:
            zone_len = gap + land_len * 0.5
            zc = self.along(zone_len / 2, origin=lip)
            zone = h.obj(self.name("ParachuteZone" if gap_zone == "Paachute" else "SlowMoZone"),
                         tag="Paachute" if gap_zone == "Paachute" else None, pos=zc, rot=[0, self.yaw, 0], comps=[
                             self.box([self.width + 6, 30, zone_len], center=[0, 12, 0], trigger=True)] + (
                             [] if gap_zone == "Paachute" else [{"type": "SlowMo", "slowmoValue": 0.25}]), children=[
                    h.obj("Marker", pos=[0, ramp_h + 12, 0], rot=[0, 180, 0], comps=[
                        {"type": "Text3D", "text": "PARACHUTE" if gap_zone == "Paachute" else "SLOW MO", "fontSize": 64,
                         "characterSize": 0.05, "anchor": 4,
                         "color": [1, 0.4, 0.3] if gap_zone == "Paachute" else [0.4, 0.8, 1]}, {"type": "ZoneLabel"}])])
            self.add(zone)
        # Landing ramp: a wedge turned round, falling along the course.
        self.advance(gap)
        self.p[1] = land_y
        self.lowest = min(self.lowest, land_y)
        self.wedge("Landing", self.along(0, up=land_h), land_len, land_h, self.width, down=True, rails=True)
        self.slab_at(self.p, land_len, rails=False)
        self.advance(land_len)
        self.point(self.p, speed)
        before = self.last_checkpoint
        if self.dist + after - 4 - before > MAX_CHECKPOINT_GAP - 10:
            # A long flight: the checkpoint stands on the foot of the landing ramp.
            back = min(12.0, land_len / 4)
            p = self.along(-back, up=land_h * back / land_len)
            self.checkpoints.append(self.dist - back)
            self.last_checkpoint = self.dist - back
            self.add(self.h_use("templates/props/checkpoint", self.name("Checkpoint"), [p[0], p[1] + 1.0, p[2]],
                                rot=[0, self.yaw, 0]))
        self.road(after, speed=self.cruise)
        if self.last_checkpoint == before:
            self.maybe_checkpoint(force=True)

    def table_top(self, ramp_len, ramp_h, table_len, speed, coins=True):
        """A kicker up onto a flat table and a ramp down off its far end, all
        solid: a slow car drives over it, a fast one flies from the lip onto
        the table or the far slope."""
        self.piece("table")
        self.road(30, speed=speed)
        self.wedge("TableUp", self.p, ramp_len, ramp_h, self.width, rails=True)
        self.advance(ramp_len)
        self.point(self.along(0, up=ramp_h), speed)
        top = self.along(0, up=ramp_h)
        self.add(self.h.obj(self.name("Table"), pos=self.along(table_len / 2, up=ramp_h / 2), rot=[0, self.yaw, 0], comps=[
            self.box([self.width, ramp_h, table_len]),
            self.h.mesh("box", [self.width, ramp_h, table_len], color=[0.3, 0.3, 0.34])], children=[
            self.h.obj("Top", pos=[0, ramp_h / 2 - 0.02, 0], comps=[
                self.h.mesh("box", [self.width, 0.06, table_len], texture="road", scale_uv=[1.0 / self.width, 1.0 / 16])])]
            + self.rail_pair(table_len, self.width, ramp_h / 2 + RAIL_H / 2)))
        for i in range(1, 4):
            p = self.along(table_len * i / 4, origin=top)
            self.point(p, speed)
            if coins and i == 2:
                self.coin_at(self.along(table_len / 2, up=2.5, origin=top))
        self.advance(table_len)
        down_len = ramp_len * 1.6
        self.wedge("TableDown", self.along(0, up=ramp_h), down_len, ramp_h, self.width, down=True, rails=True)
        self.advance(down_len)
        self.point(self.p, speed)
        self.slab_at(self.along(-down_len - table_len - ramp_len), ramp_len + table_len + down_len, rails=False)
        self.road(20)

    def mega_ramp(self, drop_h=40, drop_len=80, kick_h=9, kick_len=22, land_len=70, speed=30):
        """The level starts on a tower: a long drop, a tall kicker and a huge landing."""
        self.piece("mega")
        h = self.h
        self.road(30, speed=14)
        tower_len = 50
        top = self.p[1]
        self.add(h.obj(self.name("Tower"), pos=self.along(-tower_len / 2, up=-(top + 40) / 2 - 0.5), rot=[0, self.yaw, 0],
                       comps=[h.mesh("box", [self.width + 2, top + 40, tower_len], color=[0.22, 0.24, 0.32])]))
        self.wedge("MegaDrop", self.p, drop_len, drop_h, self.width, down=True, rails=True)
        start = list(self.p)
        for i in range(1, 5):
            p = self.along(drop_len * i / 4, up=-drop_h * i / 4, origin=start)
            self.point(p, 20 + i * 2.5)
        # Respawned a third of the way down, the drop still gives the speed for the kicker.
        fr = 0.4
        cp = self.along(drop_len * fr, up=-drop_h * fr + 0.5, origin=start)
        self.checkpoints.append(self.dist + drop_len * fr)
        self.last_checkpoint = self.dist + drop_len * fr
        self.add(self.h_use("templates/props/checkpoint", self.name("Checkpoint"), [cp[0], cp[1] + 1.0, cp[2]],
                            rot=[0, self.yaw, 0]))
        self.advance(drop_len)
        self.p[1] -= drop_h
        self.lowest = min(self.lowest, self.p[1])
        n = len(self.pieces)
        self.jump(kick_len, kick_h, speed, land_len=land_len, land_h=kick_h * 1.2, coins=True, after=50,
                  checkpoint_before=False)
        del self.pieces[n:]

    # ------------------------------------------------------------ endings
    def finish(self):
        self.piece("finish")
        self.road(20)
        self.goal = self.dist
        self.add(self.h_use("templates/props/finish_gate", "FinishGate", self.p, rot=[0, self.yaw, 0]))
        self.point(self.along(10), 10)
        self.road(60, speed=6)
        self.end_wall()

    def explosion(self):
        self.piece("explosion")
        self.road(20)
        self.goal = self.dist
        self.add(self.h_use("templates/props/explosion_point", "ExplosionPoint", self.along(4), rot=[0, self.yaw, 0]))
        self.point(self.along(12), 12)
        self.road(60, speed=6)
        self.end_wall()

    def other_point(self):
        self.piece("mega_finish")
        h = self.h
        self.road(20)
        self.goal = self.dist
        self.add(h.obj("SecondFinish", tag="OtherPoint", pos=self.along(4), rot=[0, self.yaw, 0], comps=[
            self.box([self.width, 8, 4], center=[0, 4, 0], trigger=True)], children=[
            h.obj("Gate", comps=[h.model("props/finish_gate.glb", color=[1, 0.5, 0.9])]),
            h.obj("Label", pos=[0, 8.6, -0.6], rot=[0, 180, 0], comps=[
                {"type": "Text3D", "text": "MEGA FINISH", "fontSize": 64, "characterSize": 0.05, "anchor": 4,
                 "color": h.r(YELLOW)}, {"type": "ZoneLabel"}])]))
        self.point(self.along(14), 18)
        self.road(80, speed=14)
        self.end_wall()

    def enemies(self, d=60, count=4, on_line=False, at_once=2, interval=12, radius=8, wait=4,
                template="templates/props/enemy_grunt", at=None):
        """An enemy group on a pad beside the road (touching its edge, so the
        enemies can walk onto it), across the road itself (`on_line`) or at `at`."""
        self.has_enemies = True
        kids = []
        if at is None:
            side = 0 if on_line else self.width / 2 + 15
            at = self.along(d, side)
            if not on_line:
                kids = [self.h.obj("Pad", pos=[0, -0.5, 0], comps=[self.box([30, 1, 30]), self.h.mesh(
                    "box", [30, 1, 30], texture="grid", scale_uv=[0.1, 0.1])])]
        self.add(self.h.obj(self.name("EnemyGroup"), pos=at, comps=[
            {"type": "AIGroup", "m_Templates": [{"template": template}], "maxObjectsToInstantiate": count,
             "m_GroupRadius": radius, "m_MaxCountAtATime": at_once, "m_SpawnInterval": interval,
             "instantiateOnFacingPlayerFlag": True, "initialWaitTimeToStart": wait}], children=kids))

    # ------------------------------------------------------------ the template
    def star_targets(self):
        """The level's star targets: a time a little over the racing line
        driven at its wanted speeds up to the goal (whole seconds, or the
        set `star_time`), and three quarters of its coins."""
        coins = sum(1 for c in self.children if c.get("name", "").startswith("Coin"))
        star_coins = int(math.ceil(coins * STAR_COIN_SHARE))
        if self.star_time is not None:
            return float(self.star_time), star_coins
        goal = self.goal if self.goal is not None else self.dist
        t, along, last = 0.0, 0.0, self.path[0]
        for p in self.path[1:]:
            if along >= goal:
                break
            d = math.dist(last[:3], p[:3])
            along += math.hypot(p[0] - last[0], p[2] - last[2])
            t += d / max(4.0, (last[3] + p[3]) / 2)
            last = p
        return float(math.ceil(t * STAR_TIME_SLACK + STAR_TIME_EXTRA)), star_coins

    def build(self, write):
        h = self.h
        path = "templates/levels/env%d/level%02d" % (self.env, self.index + 1)
        spots = sorted(self.checkpoints) + [self.goal if self.goal is not None else self.dist]
        for a, b in zip(spots, spots[1:]):
            if b - a > MAX_CHECKPOINT_GAP:
                raise SystemExit("level %d/%d: %.0f m without a checkpoint after %.0f m (%s)"
                                 % (self.env, self.index, b - a, a, spots))
        if self.fail_volume:
            xs = [p[0] for p in self.path] + [p[0] for p in self.extra_points]
            zs = [p[2] for p in self.path] + [p[2] for p in self.extra_points]
            cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
            sx, sz = max(xs) - min(xs) + 500, max(zs) - min(zs) + 500
            self.add(h.obj("FailVolume", pos=[cx, self.lowest - 14, cz], comps=[
                self.box([sx, 6, sz], trigger=True), {"type": "LevelFailCollider"}]))
        # City scenery beside the course, every 170 m, on alternate sides.
        d, i = 40.0, 0
        acc, last = 0.0, None
        for k, (x, y, z, s, n) in enumerate(self.path if self.city_every else []):
            if last is not None:
                acc += math.hypot(x - last[0], z - last[2])
            if acc >= d and k + 1 < len(self.path):
                nx, nz = self.path[k + 1][0] - x, self.path[k + 1][2] - z
                yaw = math.degrees(math.atan2(nx, nz)) if (nx or nz) else 0.0
                rt = right(yaw)
                side = 48 if i % 2 == 0 else -48
                self.cities.append(self.add(h.obj(self.name("CityMarker"), pos=[x + rt[0] * side, 0, z + rt[2] * side],
                                                  rot=[0, yaw, 0]))["name"])
                d += self.city_every
                i += 1
            last = (x, y, z)
        points = [{"position": h.r([x, y, z], 2), "speed": s, "nitro": bool(n)} for (x, y, z, s, n) in self.path]
        star_time, star_coins = self.star_targets()
        comps = [
            {"type": "LevelController", "playerPositionToInstantiate": ref(CONTROLLER + "/PlayerStart"),
             "CitiesToInstantiate": [ref(CONTROLLER + "/" + c) for c in self.cities],
             "levelCompleteReward": self.reward, "enemyKillReward": 20,
             "starTime": star_time, "starCoins": star_coins},
            {"type": "AutopilotPath", "title": self.title, "points": points}]
        if self.hunt:
            comps[-1]["huntDistance"] = self.hunt
        if self.has_enemies:
            # The grunts walk a navigation mesh of the level's own decks and pads,
            # built once the level stands.
            comps.append({"type": "NavMeshBuilder", "buildOnStart": True, "delayFrames": 1, "wholeScene": False,
                          "agentRadius": 0.5, "cellSize": 0.5})
        write(path, h.obj(CONTROLLER, comps=comps, children=self.children))
        return path
