"""The layouts of the 15 levels of each level environment, written as
sequences of pieces and laid by course.Course. The pieces' sizes and speeds
grow with the level's index d (0..14): taller kickers and wider gaps asked
at higher speeds, tighter bends, longer courses.

Piece letters:
  L / R  bend left / right          C  chicane          U / D  climb / drop
  K      kicker over a gap          T  table-top        Z / Y  gap under a slow-motion / parachute zone
  N      narrowing deck             B  boost pad and a long gap after it
  S      sliding blocks (keep right) X  city crossing   P  loose props to smash
  M      the mega ramp (Mega Ramp levels start with it)
"""
import math

import free_ride
from content_common import STRIPES_UV
from course import Course

TITLES = {
    0: ["Warm-up Run", "Boom Town", "Street Fighters", "Demolition Derby", "Crash Course", "Wrecking Ball",
        "Scrap Yard", "Shockwave", "Dynamite Alley", "Fuse Box", "Blast Radius", "Rubble Rally", "Chain Reaction",
        "Ground Zero", "Big Bang"],
    1: ["First Drop", "Sky Scraper", "Mega Mayhem", "Tower Leap", "High Rise", "Cliff Diver", "Free Fall",
        "Cloud Breaker", "Stratosphere", "Skyfall", "Thin Air", "Vertigo", "Giant Step", "Edge of Space",
        "The Summit"],
    2: ["Cloud Hopper", "Stairway", "Stepping Stones", "Floating Isles", "Broken Bridge", "Air Lanes",
        "Sky Ladder", "Drift Walk", "Gapped Heights", "Windy Way", "Hanging Gardens", "Cloud Nine", "Falling Stars",
        "Star Bridge", "Top of the World"],
    3: ["Arena Rush", "Last Stand", "Gate Crashers", "Pit Fight", "Bull Run", "Stampede", "Colosseum", "Iron Ring",
        "Night Raid", "Siege", "Gauntlet", "Warlords", "Last Rites", "Champion", "Final Battle"],
}
LEVELS_PER_ENVIRONMENT = 15

LAYOUTS = {
    # Destruction: city streets at ground level with crossings and props.
    0: ["P X R K", "P L X Z", "X P R C K", "P X L U K R", "X P T R X D", "P C X K L X Y", "X R P S K L T",
        "P X L C U Y R X", "X T R P X S L K D", "P L X K R C X T U", "X R S P L K X C T D", "P X C R T L X K S Z",
        "X L P K R X U T C Y S", "P R X S L K C X T D K", "X C P L T R X K S U Y D K"],
    # Mega Ramp: the mega ramp first, then towering kickers and tables.
    1: ["M", "M K", "M R K", "M T L", "M L K D", "M U K R T", "M C K Y", "M R T L K", "M U Z D R K",
        "M L K U T R", "M T R C K D Y", "M R K L U T Z", "M C T D R K U K", "M L U Y R T D K C",
        "M R K U T L Z D K C"],
    # Sky Track: floating decks, boost pads, narrowing decks, slow-motion and parachute gaps.
    2: ["Y Z", "U B Z", "K R Y N", "B L Z D", "N K R Y", "U Z L B N", "Y R N K D", "B C Z L Y", "N U K R B D",
        "L Y N Z R B", "B K C N Y D U", "R Z N L B Y K", "U B Y C N K R Z", "N L B D Z R Y C K",
        "B Y N R K C Z L B D"],
}


def ramp_for(d, rng):
    """A kicker for difficulty d (0..14): taller and faster as d grows."""
    h = min(6.2, 4.0 + 0.16 * d + rng.uniform(-0.3, 0.3))
    length = h * rng.uniform(3.0, 3.4)
    speed = min(30.0, 26.0 + 0.3 * d + rng.uniform(0, 0.5))
    return length, h, speed


def lay(lv, letters, d, finish, run_out=0.0):
    """Lays the pieces `letters` on course `lv` at difficulty d, then its
    ending, after a straight `run_out` metres longer than usual."""
    rng = lv.rng
    radius = max(38.0, 70.0 - 2.2 * d)
    for i, c in enumerate(letters.split()):
        last = i == len(letters.split()) - 1
        if c in "LR":
            lv.road(30, coins=2)
            angle = (1 if c == "R" else -1) * rng.choice([45, 60, 75, 90])
            lv.turn(angle, radius, coins=3)
            lv.road(30, coins=2)
        elif c == "C":
            lv.road(30, coins=2)
            lv.chicane(rng.choice([18, 22, 26]), radius * 0.7)
            lv.road(20)
        elif c == "U":
            lv.road(40, coins=2)
            lv.climb(24, 4 + rng.randint(0, 2))
            lv.road(30, coins=2)
        elif c == "D":
            lv.road(40, coins=2)
            lv.drop(26, 4 + rng.randint(0, 3))
            lv.road(30, coins=2)
        elif c in "KZY":
            zone = {"K": None, "Z": "SlowMo", "Y": "Paachute"}[c]
            lv.road(40, coins=3)
            if rng.random() < 0.5:
                lv.nitro()
            length, h, speed = ramp_for(d, rng)
            drop = rng.choice([0, 0, 2, 3]) if lv.env == 2 and d >= 3 else 0
            lv.jump(length, h, speed, gap_zone=zone, drop=drop, kind={"K": "gap", "Z": "slowmo", "Y": "parachute"}[c])
        elif c == "T":
            lv.road(50, coins=2)
            length, h, speed = ramp_for(d, rng)
            lv.table_top(length * 0.9, h * 0.8, 14 + d, speed)
            lv.road(30, coins=2)
        elif c == "N":
            lv.road(30, coins=2)
            lv.narrow(max(7.0, 10.0 - 0.2 * d), 50 + 3 * d, coins=3)
            lv.road(30)
        elif c == "B":
            lv.road(40, coins=2)
            lv.boost_pad(push=6 + 0.2 * d, top=38)
            length, h, speed = ramp_for(d, rng)
            lv.jump(length, h, min(31.0, speed + 2), gap_zone="SlowMo" if d % 2 else None, kind="boost_gap",
                    checkpoint_before=False)
        elif c == "S":
            lv.road(30, coins=2)
            lv.sweepers(50 + 2 * d, count=2 + d // 5)
            lv.road(30)
        elif c == "X":
            lv.road(30, coins=2)
            lv.crossing(parked=1 + d // 6)
            lv.road(30, coins=2)
        elif c == "P":
            lv.piece("props")
            lv.road(60, coins=3, props=6 + d // 2)
        elif c == "M":
            drop = 30 + 1.3 * d
            kick = min(9.0, 7 + 0.2 * d)
            lv.mega_ramp(drop_h=drop, drop_len=drop * 2.1, kick_h=kick, kick_len=kick * 2.6,
                         speed=min(31.0, 29 + 0.2 * d))
            lv.road(40, coins=4)
        else:
            raise SystemExit("unknown piece %r in level %d/%d" % (c, lv.env, lv.index))
    lv.road(40, coins=3)
    # The longer run-out in stretches, so that checkpoints keep coming.
    while run_out > 0:
        stretch = min(60.0, run_out)
        lv.road(stretch, coins=2)
        run_out -= stretch
    finish()


# A level's course is at least this many metres longer than the one before.
LENGTH_STEP = 30.0


def course_level(h, write, env, d, run_out=0.0):
    """Level d of course environment env, its last straight `run_out` metres
    longer than usual."""
    title = TITLES[env][d]
    letters = LAYOUTS[env][d]
    if env == 0:
        lv = Course(h, 0, d, title)
        lv.road(40, coins=3)
        lv.nitro()
        lay(lv, letters, d, lv.explosion if d % 2 else lv.finish, run_out)
    elif env == 1:
        drop = 30 + 1.3 * d
        lv = Course(h, 1, d, title, start_y=drop + 4, cruise=25)
        lay(lv, letters, d, lv.other_point, run_out)
    else:
        lv = Course(h, 2, d, title, width=max(12, 16 - d // 4))
        # Sky Track floats among clouds: no scenery stands beside it.
        lv.city_every = None
        lv.road(50, coins=3)
        lv.nitro()
        lay(lv, letters, d, lv.finish, run_out)
    return lv


# ---------------------------------------------------------------- arena

# Each Arena level's bowl, by level:
#   line     the circles the racing line laps, in order: L or R (the side of
#            the start's heading the circle lies on) and its radius. Every
#            circle passes the meeting point north of the start, heading
#            north there, so a lap is smooth; two circles on one side nest.
#   inside   what stands at each circle's middle: mound (low), hump (steep),
#            stack (loose barrels and crates), kicker (a low ramp), open.
#   extras   features on the floor off the line, at (x, z) as fractions of the
#            floor's half sizes (1 is 12 m inside a wall): kicker facing yaw,
#            mound, hump or stack.
#   spawns   where the waves before the last come from, in turn: c (the
#            meeting point) or a circle's far side (f0, f1, ...). The last
#            wave always comes at the meeting point.
ARENA_LAYOUTS = [
    ("L26 R26", "mound open", [("stack", 0, 1)], "c"),
    ("L24 R30", "open hump", [("kicker", -1, -1, 0), ("kicker", 1, -1, 0)], "f1"),
    ("R28 L28", "stack kicker", [("mound", -1, 0.2), ("mound", 1, -0.2)], "f0 c"),
    ("L20 L34 R28", "hump open stack", [("kicker", 0, 1, 90), ("stack", -1, -1)], "c f2"),
    ("R24 L32", "kicker mound", [("stack", -1, 1), ("stack", 1, -1), ("kicker", -1, -1, 45)], "f0 c"),
    ("L30 R20 R34", "mound hump open", [("kicker", 1, 1, 180), ("kicker", -1, 1, 180)], "f1 c f0"),
    ("R30 L30", "hump stack", [("mound", 0, 1), ("hump", -1, -1), ("hump", 1, -1)], "c f1"),
    ("L22 R22 L36", "stack mound open", [("kicker", 1, 0, 0), ("kicker", 1, 0.8, 180), ("stack", 0, -1)], "f2 c"),
    ("R32 L26", "kicker kicker", [("mound", -1, 1), ("stack", 1, 1), ("kicker", 0, -1, 90)], "f1 f0 c"),
    ("L34 R24 R38", "hump kicker open", [("stack", -1, -1), ("stack", 1, 1), ("hump", 0, 1)], "c f2 f0"),
    ("R26 L26 R40", "mound stack open", [("kicker", -1, 0, 180), ("kicker", -1, -0.8, 0), ("mound", 0, 1)], "f0 c f2"),
    ("L38 R30", "stack hump", [("kicker", 0.6, 1, -90), ("kicker", -0.6, 1, 90), ("stack", 0, -1), ("hump", 1, -1)],
     "f1 c f0"),
    ("R24 R40 L32", "kicker open mound", [("hump", -1, 1), ("hump", 1, 1), ("kicker", -1, -1, 30),
                                          ("kicker", 1, -1, -30)], "c f1 f2 f0"),
    ("L28 R28 L42 R42", "stack kicker open open", [("mound", 0, 1), ("stack", -1, 0), ("stack", 1, 0)],
     "f2 c f3 f0"),
    ("L26 L42 R34 R20", "hump open stack mound", [("kicker", 1, 1, 180), ("kicker", -1, -1, 0), ("stack", 0, 1),
                                                 ("hump", 0, -1)], "f1 c f2 f3"),
]
# Metres a feature keeps clear of the racing line beyond its own size.
ARENA_CLEARANCE = 5.0
ARENA_SIZES = {"mound": 12.0, "hump": 8.0, "stack": 6.5, "kicker": 5.5, "open": 0.0}


def arena_waves(d):
    """The waves of Arena level d: the enemies of each wave, how many of a
    wave may be about at a time, and the seconds of respite between one
    wave's arrival and the next. More waves, more enemies and less respite
    along the list."""
    waves = 2 + d // 3
    counts = [3 + d // 3 + (d % 3 + w) // 2 for w in range(waves)]
    return counts, 2 + d // 5, 8.0 - 0.2 * d


def arena_level(h, write, d):
    """A closed stadium bowl: a floor inside walls and stands, a racing line
    lapping circles that meet north of the start (ARENA_LAYOUTS), features
    inside the circles and about the floor, and enemy waves one after
    another. Early waves are minions (their deaths count as kills); the level
    is won at the first death of the last wave's grunts, so the player must
    get through every wave before it."""
    title = TITLES[3][d]
    line, inside, extras, spawns = ARENA_LAYOUTS[d]
    lv = Course(h, 3, d, title, width=22)
    lv.city_every = None  # the stands close the view
    lv.hunt = 35
    speed = 14.0
    meet = (0.0, 30.0)
    circles = []                  # (side, radius, centre x)
    for tok in line.split():
        side, r = (-1 if tok[0] == "L" else 1), float(tok[1:]) + 0.3 * d
        circles.append((side, r, meet[0] + side * r))
    features = inside.split()
    if len(features) != len(circles):
        raise SystemExit("arena level %d: %d circles but %d features" % (d, len(circles), len(features)))
    # The floor reaches 30 m past the circles' sides and 35-40 m past their
    # ends, room for features off the line.
    rmax = max(r for _, r, _ in circles)
    x0 = min(ox - r for _, r, ox in circles) - 30
    x1 = max(ox + r for _, r, ox in circles) + 30
    z0 = min(-25.0, meet[1] - rmax - 35)
    z1 = meet[1] + rmax + 40
    floor_w, floor_l = x1 - x0, z1 - z0
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    lv.pieces = ["bowl"]
    lv.children = [c for c in lv.children if c["name"].startswith("PlayerStart") or c["name"].startswith("Checkpoint")]
    # The floor, the walls round it and the stands behind them.
    lv.add(h.obj("Floor", pos=[cx, -0.5, cz], comps=[
        lv.box([floor_w, 1, floor_l]),
        h.mesh("box", [floor_w, 1, floor_l], texture="grid", scale_uv=[0.05, 0.05])]))
    wall_h = 5.0
    for name, pos, size in (("WallNorth", [cx, wall_h / 2, cz + floor_l / 2 + 0.5], [floor_w + 2, wall_h, 1]),
                            ("WallSouth", [cx, wall_h / 2, cz - floor_l / 2 - 0.5], [floor_w + 2, wall_h, 1]),
                            ("WallEast", [cx + floor_w / 2 + 0.5, wall_h / 2, cz], [1, wall_h, floor_l + 2]),
                            ("WallWest", [cx - floor_w / 2 - 0.5, wall_h / 2, cz], [1, wall_h, floor_l + 2])):
        lv.add(h.obj(name, pos=pos, comps=[lv.box(size), h.mesh("box", size, texture="stripes",
                                                                 scale_uv=STRIPES_UV)]))
    # Grandstands along every wall, rising away from the floor, and a
    # floodlight mast at each corner turned to the middle.
    for name, yaw, (sx0, sz0), along, length in (
            ("North", 0, (cx, cz + floor_l / 2 + 1.5), (1, 0), floor_w), ("South", 180, (cx, cz - floor_l / 2 - 1.5), (1, 0), floor_w),
            ("East", 90, (cx + floor_w / 2 + 1.5, cz), (0, 1), floor_l), ("West", -90, (cx - floor_w / 2 - 1.5, cz), (0, 1), floor_l)):
        count = int(length // 31)
        for n in range(count):
            t = (n + 0.5) * length / count - length / 2
            lv.add(h.obj("Stand%s%d" % (name, n), pos=[sx0 + along[0] * t, 0, sz0 + along[1] * t], rot=[0, yaw, 0],
                         comps=[h.model("scenery/grandstand.glb")]))
    for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        x, z = cx + sx * (floor_w / 2 + 6), cz + sz * (floor_l / 2 + 6)
        # The lamps face the mast's -z: turn that towards the bowl's middle.
        yaw = math.degrees(math.atan2(x - cx, z - cz))
        lv.add(h.obj("Floodlight%d" % i, pos=[x, 0, z], rot=[0, yaw, 0], comps=[h.model("scenery/floodlight.glb")]))

    counts, at_once, respite = arena_waves(d)
    lap = sum(2 * math.pi * r for _, r, _ in circles) / speed
    # Enough laps to outlast the waves with time to spare.
    last_wave = 8.0 + sum(respite + 1.5 * c for c in counts[:-1])
    laps = int(math.ceil((last_wave + 90.0) / lap)) + 1

    # The line: from the start north to the meeting point, then round each
    # circle in turn (a left circle is a left turn back to the meeting point,
    # heading north again), lap after lap.
    lv.path = [(0.0, 0.0, 0.0, 8, False)]
    for i in range(1, 4):
        lv.point([0.0, 0.0, meet[1] * i / 3], speed)
    steps = 24  # points per circle, more on the larger ones

    def on_circle(k, a):
        side, r, ox = circles[k]
        # Angle 0 is the meeting point.
        return [ox - side * r * math.cos(a), 0.0, meet[1] + r * math.sin(a)]

    first = []
    for k, (side, r, ox) in enumerate(circles):
        lv.pieces.append("%s%d" % ("left" if side < 0 else "right", round(r)))
        n = max(steps, int(r))
        first += [on_circle(k, 2 * math.pi * i / n) for i in range(1, n + 1)]
    for _ in range(laps):
        for q in first:
            lv.point(q, speed)

    line_pts = [(p[0], p[2]) for p in lv.path[:4]]
    for k in range(len(circles)):
        line_pts += [(q[0], q[2]) for q in (on_circle(k, 2 * math.pi * i / 180) for i in range(180))]

    def place(kind, x, z, yaw, tag):
        """Puts a feature at (x, z), refusing one that would stand on the line."""
        if kind == "open":
            return
        clear = min(math.hypot(x - a, z - b) for a, b in line_pts)
        if clear < ARENA_SIZES[kind] + ARENA_CLEARANCE:
            raise SystemExit("arena level %d: the %s at (%.0f, %.0f) is %.1f m from the racing line"
                             % (d, kind, x, z, clear))
        n = len([c for c in lv.children if c["name"].startswith(tag)])
        if kind == "mound":
            lv.add(free_ride.dome(h, "%sMound%d" % (tag, n), x, z, 12, 1.6 + 0.05 * d, 12, [0.55, 0.5, 0.45]))
        elif kind == "hump":
            lv.add(free_ride.dome(h, "%sHump%d" % (tag, n), x, z, 8, 2.5 + 0.08 * d, 8, [0.6, 0.45, 0.3]))
        elif kind == "stack":
            m = 4 + d // 3
            for j in range(m):
                a = 2 * math.pi * j / m
                lv.loose("barrel" if j % 2 else "crate", [x + 5 * math.cos(a), 0, z + 5 * math.sin(a)], 30 * j + yaw)
        elif kind == "kicker":
            length, height = 9.0, 1.6 + 0.06 * d
            f = (math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))
            lv.wedge("Kicker", [x - f[0] * length / 2, 0.0, z - f[1] * length / 2], length, height, 6.0, yaw=yaw)
        else:
            raise SystemExit("arena level %d: unknown feature %r" % (d, kind))

    # Features inside the circles, which the line runs round and a player may
    # cut across, and more about the floor off the line.
    for k, kind in enumerate(features):
        lv.pieces.append(kind)
        side, r, ox = circles[k]
        # A circle with a smaller one nested in it keeps its feature between
        # the two circles' far sides.
        nested = [rr for s2, rr, _ in circles if s2 == side and rr < r]
        x = meet[0] + side * (max(nested) + r) if nested else ox
        place(kind, x, meet[1], 90.0 * k, "Inner")
    hx, hz = floor_w / 2 - 12, floor_l / 2 - 12
    for e in extras:
        kind, fx, fz = e[:3]
        lv.pieces.append(kind)
        place(kind, cx + fx * hx, cz + fz * hz, e[3] if len(e) > 3 else 0.0, "Floor")
    # Coins round every circle.
    for k in range(len(circles)):
        for i in range(1, 6):
            lv.coin_at(on_circle(k, 2 * math.pi * i / 6))
    # The waves, one after another; the enemies run at the vehicle from where
    # they come, every spot on the line.
    spots = spawns.split()
    start = 8.0
    for w, count in enumerate(counts):
        final = w == len(counts) - 1
        spot = "c" if final else spots[w % len(spots)]
        if spot == "c":
            at = [meet[0], 0, meet[1] + (4 if w % 2 else -4)]
        else:
            at = on_circle(int(spot[1:]), math.pi)
        lv.enemies(count=count, at=at, at_once=at_once, interval=1.5, radius=4, wait=start,
                   template="templates/props/enemy_grunt" if final else "templates/props/enemy_minion")
        lv.pieces.append("final_wave" if final else "wave_" + spot)
        start += respite + 1.5 * count
    lv.pieces.append("laps%d" % laps)
    # A star for getting through the waves soon after the last one comes.
    lv.star_time = math.ceil(start + 10)
    lv.goal = 0
    lv.checkpoints = [0.0]
    lv.dist = 0.0
    lv.extra_points = [[x0, 0, z0], [x1, 0, z1]]
    return lv


def all_levels(h, write):
    """Builds every level; returns {environment: [template path, ...]} and
    {level name: piece kinds} for the distinctness check."""
    paths, pieces = {}, {}
    for env in range(4):
        paths[env] = []
        before = 0.0
        for d in range(LEVELS_PER_ENVIRONMENT):
            if env == 3:
                lv = arena_level(h, write, d)
            else:
                # A course shorter than the one before it gets a longer
                # run-out, so that length grows along the list.
                lv = course_level(h, write, env, d)
                short = before + LENGTH_STEP - lv.dist
                if d and short > 0:
                    lv = course_level(h, write, env, d, run_out=math.ceil(short / 10) * 10)
                before = lv.dist
            paths[env].append(lv.build(write))
            pieces["env%d/level%02d" % (env, d + 1)] = lv.pieces
    return paths, pieces
