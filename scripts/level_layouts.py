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


def lay(lv, letters, d, finish):
    """Lays the pieces `letters` on course `lv` at difficulty d, then its ending."""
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
    finish()


def course_level(h, write, env, d):
    title = TITLES[env][d]
    letters = LAYOUTS[env][d]
    if env == 0:
        lv = Course(h, 0, d, title)
        lv.road(40, coins=3)
        lv.nitro()
        lay(lv, letters, d, lv.explosion if d % 2 else lv.finish)
    elif env == 1:
        drop = 30 + 1.3 * d
        lv = Course(h, 1, d, title, start_y=drop + 4, cruise=25)
        lay(lv, letters, d, lv.other_point)
    else:
        lv = Course(h, 2, d, title, width=max(12, 16 - d // 4))
        # Sky Track floats among clouds: no scenery stands beside it.
        lv.city_every = None
        lv.road(50, coins=3)
        lv.nitro()
        lay(lv, letters, d, lv.finish)
    return lv


# ---------------------------------------------------------------- arena

# What stands inside the bowl's two circles, by level: T a low mound, K a
# steeper hump, P a stack of loose barrels and crates, O nothing.
ARENA_LAYOUTS = ["T O", "K O", "P O", "T K", "K P", "T P", "P K", "K T", "T T", "P P", "K K", "P T", "T K", "K P",
                 "P T"]
ARENA_FEATURES = {"T": "mound", "K": "hump", "P": "stack", "O": "open"}


def arena_level(h, write, d):
    """A closed stadium bowl: a floor inside walls and stands, a figure of
    eight the racing line laps (two circles meeting at the bowl's centre,
    which every circle passes), features on the far sides of the circles,
    and enemy waves one after another. Early waves are minions (their deaths
    count as kills); the level is won at the first death of the last wave's
    grunts, so the player must get through every wave before it."""
    title = TITLES[3][d]
    lv = Course(h, 3, d, title, width=22)
    lv.city_every = None  # the stands close the view
    lv.hunt = 35
    waves = 2 + d // 4
    laps = 5 + waves * 2
    radius = 26.0 + d * 0.4
    centre = [0.0, 30.0]          # where the circles meet
    speed = 14.0
    floor_w = 4 * radius + 40
    floor_l = 2 * radius + centre[1] + 40
    cx, cz = 0.0, (centre[1] - 20 + centre[1] + radius + 20) / 2 - 5
    floor_l = 2 * radius + 30 + 50
    cz = centre[1] + 5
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
    for name, yaw, (x0, z0_), along, length in (
            ("North", 0, (cx, cz + floor_l / 2 + 1.5), (1, 0), floor_w), ("South", 180, (cx, cz - floor_l / 2 - 1.5), (1, 0), floor_w),
            ("East", 90, (cx + floor_w / 2 + 1.5, cz), (0, 1), floor_l), ("West", -90, (cx - floor_w / 2 - 1.5, cz), (0, 1), floor_l)):
        count = int(length // 31)
        for n in range(count):
            t = (n + 0.5) * length / count - length / 2
            lv.add(h.obj("Stand%s%d" % (name, n), pos=[x0 + along[0] * t, 0, z0_ + along[1] * t], rot=[0, yaw, 0],
                         comps=[h.model("scenery/grandstand.glb")]))
    for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        x, z = cx + sx * (floor_w / 2 + 6), cz + sz * (floor_l / 2 + 6)
        # The lamps face the mast's -z: turn that towards the bowl's middle.
        yaw = math.degrees(math.atan2(x - cx, z - cz))
        lv.add(h.obj("Floodlight%d" % i, pos=[x, 0, z], rot=[0, yaw, 0], comps=[h.model("scenery/floodlight.glb")]))
    # The figure of eight: from the start north to the centre, then round
    # the left circle (a left turn back to the centre, heading north again)
    # and round the right one (a right turn), lap after lap.
    lv.path = [(0.0, 0.0, 0.0, 8, False)]
    for i in range(1, 4):
        lv.point([0.0, 0.0, centre[1] * i / 3], speed)
    steps = 24
    for lap in range(laps):
        for side in (-1, 1):
            ox = centre[0] + side * radius
            for i in range(1, steps + 1):
                a = 2 * math.pi * i / steps
                # Angle 0 is the centre point, on the circle's side towards the other circle.
                x = ox - side * radius * math.cos(a)
                z = centre[1] + radius * math.sin(a)
                lv.point([x, 0.0, z], speed)
    # Features inside each circle, which the line runs round and a player
    # may cut across: a low mound, a steeper hump, or a stack of loose
    # barrels and crates to smash.
    features = [ARENA_FEATURES[c] for c in ARENA_LAYOUTS[d].split()]
    for k, side in enumerate((-1, 1)):
        feature = features[k]
        lv.pieces.append(feature)
        x, zc = centre[0] + side * radius, centre[1]
        if feature == "mound":
            lv.add(free_ride.dome(h, "Mound%d" % k, x, zc, 12, 1.6 + 0.05 * d, 12, [0.55, 0.5, 0.45]))
        elif feature == "hump":
            lv.add(free_ride.dome(h, "Hump%d" % k, x, zc, 8, 2.5 + 0.08 * d, 8, [0.6, 0.45, 0.3]))
        elif feature == "stack":
            for j in range(4 + d // 3):
                a = 2 * math.pi * j / (4 + d // 3)
                kind = "barrel" if j % 2 else "crate"
                lv.loose(kind, [x + 5 * math.cos(a), 0, zc + 5 * math.sin(a)], 30 * j)
    # Coins round both circles.
    for side in (-1, 1):
        for i in range(1, 6):
            a = 2 * math.pi * i / 6
            lv.coin_at([centre[0] + side * radius - side * radius * math.cos(a), 0, centre[1] + radius * math.sin(a)])
    # The waves, one after another, near the centre where every circle
    # passes; the enemies run at the vehicle from there.
    start = 8.0
    for w in range(waves):
        final = w == waves - 1
        count = 3 + d // 3 + w
        at = [centre[0], 0, centre[1] + (4 if w % 2 else -4)]
        lv.enemies(count=count, at=at, at_once=3, interval=1.5, radius=4, wait=start,
                   template="templates/props/enemy_grunt" if final else "templates/props/enemy_minion")
        lv.pieces.append("final_wave" if final else "wave")
        start += 8.0 + 1.5 * count
    lv.pieces.append("laps%d" % laps)
    # A star for getting through the waves soon after the last one comes.
    lv.star_time = math.ceil(start + 10)
    lv.goal = 0
    lv.checkpoints = [0.0]
    lv.dist = 0.0
    lv.extra_points = [[cx - floor_w / 2, 0, cz - floor_l / 2], [cx + floor_w / 2, 0, cz + floor_l / 2]]
    return lv


def all_levels(h, write):
    """Builds every level; returns {environment: [template path, ...]} and
    {level name: piece kinds} for the distinctness check."""
    paths, pieces = {}, {}
    for env in range(4):
        paths[env] = []
        for d in range(LEVELS_PER_ENVIRONMENT):
            lv = arena_level(h, write, d) if env == 3 else course_level(h, write, env, d)
            paths[env].append(lv.build(write))
            pieces["env%d/level%02d" % (env, d + 1)] = lv.pieces
    return paths, pieces
