#!/usr/bin/env python3
"""Writes the menu scene "MainMenu" (content/scenes/MainMenu.json) and the
scene list (content/scenes/index.json).

Run from anywhere:  python3 scripts/gen_menu.py [--out DIR]
(after gen_content.py: the showroom reads the vehicle templates it wrote)
The outputs are committed; run it again after changing a layout here. The JSON
builder helpers it shares with the other generator are in content_common.py.

The showroom shows the vehicles of the play scene's template list
(content/data/templates.json, "playerTemplates"), in the same order: each
model is the "Body" child of its vehicle template, so the menu and the road
show the same car. Without the list the showroom falls back to the vehicle
art kinds.

UI: a 1280 x 720 reference canvas, y up, positions relative to the anchor,
size added to the anchored span. Centred cards, large buttons, DejaVu Sans,
no text under 18 px.
"""
import copy
import json
import os

from content_common import CONTENT, Helpers, call, output_root, ref
import promotion_ui
import vehicle_roster

ROOT = output_root("Writes the menu scene and the scene list.")
H = Helpers(ROOT, keep_ints=True)
write, r, obj, mesh, model, ramp, text, image = H.write, H.r, H.obj, H.mesh, H.model, H.ramp, H.text, H.image

# ---------------------------------------------------------------- palette

WHITE = [1, 1, 1, 1]
DARK = [0.08, 0.08, 0.12, 1]
YELLOW = [1, 0.82, 0.1, 1]
GOLD = [1, 0.78, 0.15, 1]
GREEN = [0.22, 0.78, 0.3, 1]
BLUE = [0.2, 0.55, 1, 1]
RED = [0.93, 0.27, 0.22, 1]
ORANGE = [1, 0.55, 0.1, 1]
PURPLE = [0.6, 0.3, 0.9, 1]
GREY = [0.45, 0.5, 0.62, 1]
CYAN = [0.2, 0.92, 1, 1]
# Cards are opaque: a popup's card hides whatever panel is behind it.
CARD = [0.09, 0.12, 0.27, 1]
# Dims the screen behind a popup; dark enough that the panel behind reads as
# out of play.
BACKDROP = [0, 0, 0.05, 0.72]
NAVY = [0.05, 0.08, 0.2, 1]

# ---------------------------------------------------------------- tuning (scene data)

# Prices in coins by vehicle index (vehicle_roster.py); vehicle 0 is free.
# A level pays about 1000 coins, so the second vehicle is a few good runs
# away, and the price rises with what the vehicle can do.
PRICES = [v["price"] for v in vehicle_roster.VEHICLES]


def price(i):
    return PRICES[i] if i < len(PRICES) else PRICES[-1] + 5000 * (i - len(PRICES) + 1)


def vehicle_name(i):
    return vehicle_roster.VEHICLES[i]["name"] if i < len(vehicle_roster.VEHICLES) else "VEHICLE %d" % (i + 1)


# Wins (TotalLevelsPlayed) that open the lockable mode entries 0..3; the
# numbers ModeSelection uses, shown on the lock markers.
UNLOCK_WINS = [3, 6, 9, 12]

# The mode buttons, left to right: the mode (environment) each passes to
# SelectMode, its caption, its line, its colour, and which lockable entry of
# ModeSelection.modeObject it is (None: always open). Destruction is open from
# the first run so a new player has levels to win; the others open by wins.
# Mode 4 has no levels: SelectMode(4) enters play at once.
MODES = [
    (0, "DESTRUCTION", "Smash the city", RED, None),
    (1, "MEGA RAMP", "Fly the giant ramp", ORANGE, 0),
    (2, "SKY TRACK", "Mind the gaps", BLUE, 1),
    (3, "ARENA", "Take on the enemies", PURPLE, 2),
    (4, "FREE RIDE", "No rules, just ramps", GREEN, 3),
]

LEVELS = 15

# Seconds between the menu walk's clicks under --autoplay.
AUTOPLAY_DELAY = 0.6

# Fallback showroom when the template list is missing: the vehicle models.
FALLBACK_MODELS = [v["model"] for v in vehicle_roster.VEHICLES]

# The store's list of the studio's other games, opened by the main menu's
# "more games" button.
MORE_GAMES_LINK = "https://play.google.com/store/apps/developer?id=Stuntline+Games"

PRIVACY_TEXT = (
    "Stuntline keeps your progress, coins and settings on this device only. "
    "Ads are shown by our advertising partner, which may use your device's "
    "advertising identifier to choose and measure ads. The game downloads "
    "pictures and links of our other games to show them in small panels. "
    "No account is needed and we do not sell personal data. "
    "Accept to agree to this use.")

# ---------------------------------------------------------------- UI pieces

CENTRE = (0.5, 0.5)


def rect(pos, size, amin=CENTRE, amax=None):
    return {"type": "UiRect", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "position": r(pos), "size": r(size)}


FILL = lambda: rect([0, 0], [0, 0], (0, 0), (1, 1))  # noqa: E731  (fills the parent)


def label(name, t, pos, size, fsize=28, color=WHITE, amin=CENTRE, amax=None, align="MiddleCenter", bold=False,
          active=None):
    return obj(name, active=active, comps=[rect(pos, size, amin, amax), text(t, fsize, color, align, bold)])


def button(name, caption, pos, size, calls, color=YELLOW, fsize=30, caption_color=None, amin=CENTRE, amax=None,
           first=None, after=None, active=None):
    """A button with its caption. `first` children come before the caption
    (a lock marker must be the first child), `after` children after it."""
    if caption_color is None:
        caption_color = DARK if color in (YELLOW, GOLD, WHITE, CYAN) else WHITE
    children = list(first or [])
    if caption is not None:
        children.append(obj("Caption", comps=[FILL(), text(caption, fsize, caption_color, bold=True)]))
    children += list(after or [])
    return obj(name, active=active, comps=[rect(pos, size, amin, amax), image(color),
                                           {"type": "Button", "onClick": calls}], children=children)


def back_action(calls):
    return {"type": "BackAction", "onBack": calls}


def panel(name, children, active=False, comps=None, backdrop=True):
    """A full-screen panel; with a backdrop it dims what is behind and takes
    the pointer, so only its own controls can be pressed."""
    own = [FILL()]
    if backdrop:
        own.append(image(BACKDROP, raycastTarget=True))
    return obj(name, active=active, comps=own + (comps or []), children=children)


def card(title, size, children, title_size=44, title_color=YELLOW):
    top = size[1] / 2
    return obj("Card", comps=[rect([0, 0], size), image(CARD)], children=[
        label("Title", title, [0, top - 56], [size[0] - 40, 70], fsize=title_size, color=title_color, bold=True)
    ] + children)


# ---------------------------------------------------------------- vehicles

SHOWROOM_WIDTH = 1.9  # widest body, in metres, the turntable shows at full size


def showroom_fit(vehicle):
    """Scale that fits a vehicle template's body on the turntable."""
    widths = [c["size"][0] for c in vehicle.get("components", []) if c.get("type") == "BoxCollider" and "size" in c]
    if not widths or widths[0] <= SHOWROOM_WIDTH:
        return 1.0
    return (SHOWROOM_WIDTH / widths[0]) ** 1.5


def showroom_models():
    """(object, template path) of each showroom model, in template-list order."""
    models = []
    lists_path = os.path.join(ROOT, "data", "templates.json")
    if os.path.exists(lists_path):
        with open(lists_path) as f:
            lists = json.load(f)
        for entry in lists.get("playerTemplates", []):
            path = entry["template"]
            with open(os.path.join(ROOT, path + ".json")) as f:
                vehicle = json.load(f)
            body = next((c for c in vehicle.get("children", []) if c.get("name") == "Body"), None)
            if body is None:
                raise SystemExit("%s has no Body child to show in the showroom" % path)
            body = copy.deepcopy(body)
            # References inside the body (the rider's limbs and their goals)
            # name it by its path in the vehicle template; on the turntable it
            # sits under the stage.
            body = json.loads(json.dumps(body).replace(
                '"ref": "%s/Body/' % vehicle["name"], '"ref": "%s/%s/Body/' % (TURNTABLE, vehicle["name"])))
            # The body sits under the vehicle's root at ground level; on the
            # turntable the model's own origin is the ground.
            tr = body.setdefault("transform", {})
            tr["position"] = [0, 0, 0]
            # Vehicles wider than the showroom's frame (the monster truck) are
            # shown smaller so they stay clear of the title bar.
            fit = showroom_fit(vehicle)
            if fit < 1:
                tr["scale"] = [round(v * fit, 3) for v in tr.get("scale", [1, 1, 1])]
            models.append((vehicle["name"], body, path))
    if not models:
        print("gen_menu: no vehicle template list; the showroom uses the vehicle models")
        for i, path in enumerate(FALLBACK_MODELS):
            models.append(("Vehicle%d" % i, obj("Body", comps=[model(path)]), None))
    return models


# ---------------------------------------------------------------- the 3D stage

TURNTABLE = "Stage/Turntable"
# The showroom camera's orbit: its centre, radius and turn per frame.
ORBIT_CENTRE = [0, 0.75, 0.18]
ORBIT_DISTANCE = 8.13
ORBIT_TURN = 0.12


def stage(models):
    deck = 0.32
    cars = [obj(name, pos=[0, deck / 2, 0], active=(i == 0), children=[body]) for i, (name, body, _) in enumerate(models)]
    spark = obj("Spark", pos=[0, 1.2, 0], comps=[{
        "type": "ParticleEffect", "playOnStart": False, "looping": False, "rate": 0, "burst": 48,
        "lifetime": 0.7, "speed": 6, "spread": 180, "gravity": [0, -3, 0], "duration": 0.7, "startSize": 0.35,
        "endSize": 0.05, "startColor": r([1, 0.85, 0.2]), "endColor": r([1, 1, 1, 0]), "additive": True}])
    decor = [
        obj("Ground", comps=[mesh("plane", [400, 1, 400], texture="checker", scale_uv=[0.1, 0.1])]),
        obj("Ring", pos=[0, 0.1, 0], comps=[mesh("cylinder", [7.2, 0.2, 7.2], color=YELLOW)]),
        obj("RampLeft", pos=[-10, 0, 9], rot=[0, 35, 0], comps=[ramp([5, 2.6, 9])]),
        obj("RampRight", pos=[10, 0, 9], rot=[0, -35, 0], comps=[ramp([5, 2.6, 9])]),
        obj("MegaRamp", pos=[-70, 0, 110], rot=[0, 35, 0], comps=[model("ramps/mega_ramp.glb")]),
    ]
    # The blocks of the skyline behind the turntable are one scenery model.
    skyline = [obj("Skyline", comps=[model("scenery/menu_skyline.glb")])]
    # The cylinder is centred on its origin: the table's top is at `deck`.
    # A drag anywhere on the screen turns the pivot; the table (and the car on
    # it) eases after it. The camera's own orbit keeps the scene moving.
    table = obj("Turntable", pos=[0, deck / 2, 0], rot=[0, 150, 0],
                comps=[mesh("cylinder", [6.6, deck, 6.6], color=[0.16, 0.17, 0.22])], children=cars)
    pivot = obj("TurntablePivot", pos=[0, deck / 2, 0], rot=[0, 150, 0])
    turn = {"type": "CameraRotateWithFinger", "MonsterObj": ref(TURNTABLE), "targetcamera": ref("Stage/TurntablePivot"),
            "speed": 0}
    # What the showroom camera orbits: the middle of the car on the table.
    centre = obj("OrbitCentre", tag="Player", pos=ORBIT_CENTRE)
    return obj("Stage", comps=[turn], children=decor + skyline + [table, pivot, centre, spark])


# ---------------------------------------------------------------- panels

MENU = "Menu"
C = "Canvas"
VS = C + "/VehicleSelection"
MS = C + "/ModeSelection"
LS = C + "/LevelSelection"
ST = C + "/Settings"
PP = C + "/PrivacyPolicy"
PW = C + "/PrivacyWarning"
RU = C + "/RateUs"


def mm(op, arg=None):
    return [call(MENU, "MainMenuController", op, arg)]


def veh(op):
    return [call(VS, "VehicleSelection", op)]


def store_button(name, caption, handler, pos, amin, color):
    # Its handler finds the button on its own object and adds the store link
    # to its clicks, so the button binds nothing itself.
    b = button(name, caption, pos, [250, 64], [], color=color, fsize=24, amin=amin)
    b["components"].append(handler)
    return b


def with_comp(o, comp):
    o["components"].append(comp)
    return o


def main_menu_panel():
    w = 460
    more_games = {"type": "MoreGamesButtonHandler", "MoreGamesLink": MORE_GAMES_LINK}
    return panel("MainMenu", active=True, backdrop=False, comps=[back_action(mm("QuitButtonClicked"))], children=[
        native_ad_panel(),
        # The player's coins, top right.
        with_comp(coin_box("CoinBox", [-150, -50], (1, 1), "Coins"),
                  {"type": "CoinBalance", "coinsText": ref(C + "/MainMenu/CoinBox/Coins")}),
        store_button("MoreGames", "MORE GAMES", more_games, [150, 56], (0, 0), PURPLE),
        store_button("RateOnStore", "\u2605 RATE ON STORE", {"type": "RateUsButtonHandler"}, [-150, 56], (1, 0),
                     BLUE),
        card("STUNTLINE", [560, 600], title_size=64, children=[
            label("Subtitle", "CAR STUNTS", [0, 188], [480, 34], fsize=24, color=WHITE, bold=True),
            button("Play", "PLAY", [0, 110], [w, 88], mm("PlayButtonClick"), color=GREEN, fsize=44),
            button("Settings", "SETTINGS", [0, 20], [w, 66], mm("SettingsButtonClicked")),
            button("Store", "STORE", [0, -62], [w, 66], mm("StoreOpen")),
            button("Privacy", "PRIVACY POLICY", [0, -144], [w, 66], mm("PrivacyPolicyButtonClicked"), fsize=26),
            button("RateUs", "RATE US", [-119, -226], [222, 66], mm("RateUsPanel"), color=BLUE, fsize=26),
            button("Quit", "QUIT", [119, -226], [222, 66], mm("QuitButtonClicked"), color=RED, fsize=26),
        ]),
        # The studio's other games: the list on the right, the rotating strip on the left.
        promotion_ui.rich_panel(H, C + "/MainMenu/PromoList", (1, 0.5), [-185, 20]),
        promotion_ui.small_panel(H, C + "/MainMenu/PromoStrip", (0, 0.5), [110, 40])])


# A round gold coin (tools/gen_ui_pictures.py).
COIN_PICTURE = "ui/coin.png"
LOCK_PICTURE = "ui/lock.png"


def coin_picture():
    return image(WHITE, sprite=COIN_PICTURE, preserveAspect=True, raycastTarget=False)


def coin_box(name, pos, amin, label_name):
    return obj(name, comps=[rect(pos, [250, 64], amin), image([0, 0, 0, 0.55])], children=[
        obj("CoinIcon", comps=[rect([34, 0], [40, 40], (0, 0.5)), coin_picture()]),
        label(label_name, "0", [-100, 0], [170, 56], fsize=36, color=GOLD, amin=(1, 0.5), align="MiddleRight",
              bold=True)])


STAT_BARS = [("Speed", "SPEED", "speedBar", ORANGE), ("Acceleration", "ACCELERATION", "accelerationBar", GREEN),
             ("Handling", "HANDLING", "handlingBar", CYAN)]


def stats_card(models):
    """The card of the vehicle on show, bottom left: its name and three bars
    that VehicleStatsCard fills from the handling values of its template."""
    card_path = VS + "/Stats"
    rows = []
    for i, (name, caption, _, colour) in enumerate(STAT_BARS):
        y = 22 - i * 46
        rows.append(label(name + "Label", caption, [-92, y], [150, 30], fsize=18, color=WHITE, align="MiddleLeft",
                          bold=True))
        rows.append(obj(name + "Track", comps=[rect([78, y], [176, 20]), image([1, 1, 1, 0.16])], children=[
            obj("Fill", comps=[FILL(), image(colour, fillMethod="Horizontal", fillOrigin=0, fillAmount=0)])]))
    stats = {"type": "VehicleStatsCard", "showroom": ref(VS),
             "vehicleTemplates": [{"template": p} for _, _, p in models if p],
             "vehicleNames": [vehicle_name(i) for i in range(len(models))],
             "nameText": ref(card_path + "/Name")}
    for name, _, field, _ in STAT_BARS:
        stats[field] = ref(card_path + "/" + name + "Track/Fill")
    return obj("Stats", comps=[rect([200, 150], [360, 220], (0, 0)), image([0, 0, 0, 0.55]), stats], children=[
        label("Name", "", [0, 76], [330, 50], fsize=34, color=YELLOW, bold=True)] + rows)


def vehicle_panel(models):
    bottom = (0.5, 0)
    not_enough = panel("NotEnoughCoins", active=False, comps=[back_action(veh("closeEnoughCoins"))], children=[
        card("NOT ENOUGH COINS", [600, 360], title_size=40, children=[
            label("Message", "Win levels to earn more coins.", [0, 60], [520, 40], fsize=26),
            label("YouHave", "YOU HAVE", [-110, -10], [200, 44], fsize=24, align="MiddleRight"),
            label("Coins", "0", [110, -10], [200, 44], fsize=34, color=GOLD, align="MiddleLeft", bold=True),
            button("Ok", "OK", [0, -110], [220, 70], veh("closeEnoughCoins"), color=GREEN),
        ])])
    buy = button("Buy", None, [0, 92], [400, 96], veh("Purchase"), color=ORANGE, amin=bottom, active=False, after=[
        label("Caption", "BUY", [0, 0], [0, 0], fsize=40, color=WHITE, amin=(0, 0), amax=(0.45, 1),
              bold=True),
        obj("CoinIcon", comps=[rect([-20, 0], [40, 40], CENTRE), coin_picture()]),
        label("Price", "0", [-105, 0], [170, 80], fsize=40, color=WHITE, amin=(1, 0.5), align="MiddleRight",
              bold=True),
    ])
    vs = {"type": "VehicleSelection",
          "VehicleArray": [ref(TURNTABLE + "/" + name) for name, _, _ in models],
          "vehiclenum": 0,
          "RequireCoinsButton": ref(VS + "/Buy"),
          "RequiresCoinsText": ref(VS + "/Buy/Price"),
          "playButton": ref(VS + "/Play"),
          "vehiclesPrice": [price(i) for i in range(len(models))],
          "DontEnoughCoins": ref(VS + "/NotEnoughCoins"),
          "vehicleSelection": ref(VS),
          "modeSelectionPannel": ref(MS),
          "previousPanel": ref(C + "/MainMenu"),
          "coinTexts": [ref(VS + "/CoinBox/Coins"), ref(VS + "/NotEnoughCoins/Card/Coins")],
          "StoreVehicle": ref(C + "/Store"),
          "sparkParticle": ref("Stage/Spark")}
    return panel("VehicleSelection", backdrop=False,
                 comps=[vs, back_action(veh("BackFromVehicleSelection"))], children=[
        stats_card(models),
        obj("TitleBar", comps=[rect([0, -106], [560, 76], (0.5, 1)), image([0, 0, 0, 0.5])], children=[
            label("Title", "CHOOSE YOUR RIDE", [0, 0], [0, 0], fsize=44, color=YELLOW, amin=(0, 0), amax=(1, 1),
                  bold=True)]),
        button("Back", "BACK", [110, -50], [180, 64], veh("BackFromVehicleSelection"), color=GREY, amin=(0, 1)),
        coin_box("CoinBox", [-150, -50], (1, 1), "Coins"),
        button("Previous", "<", [90, 0], [110, 110], veh("PreviousVehicle"), color=YELLOW, fsize=64,
               amin=(0, 0.5)),
        button("Next", ">", [-90, 0], [110, 110], veh("NextVehicle"), color=YELLOW, fsize=64, amin=(1, 0.5)),
        button("Store", "STORE", [-150, 92], [220, 72], veh("StoreInVehicle"), color=BLUE, amin=(1, 0)),
        buy,
        button("Play", "SELECT", [0, 92], [400, 96], veh("PlayButtonClick"), color=GREEN, fsize=44, amin=bottom),
        not_enough,
    ])


def mode_panel():
    tiles, locks = [], []
    xs = [-464, -232, 0, 232, 464]
    for (mode, caption, line, colour, entry), x in zip(MODES, xs):
        first = []
        if entry is not None:
            wins = UNLOCK_WINS[entry]
            first = [obj("Lock", comps=[rect([0, -104], [-20, 104], (0, 0.5), (1, 0.5)), image([0, 0, 0, 0.6])],
                         children=[
                label("Locked", "LOCKED", [0, 22], [200, 40], fsize=28, color=YELLOW, bold=True),
                label("Need", "WIN %d LEVELS" % wins, [0, -20], [200, 34], fsize=20)])]
            locks.append((entry, "Mode%d" % mode))
        tiles.append(button("Mode%d" % mode, None, [x, 14], [216, 340], mm("SelectMode", mode), color=colour,
                            first=first, after=[
            label("Caption", caption, [0, 118], [200, 44], fsize=28, bold=True),
            label("Line", line, [0, 58], [196, 64], fsize=20),
            label("Number", str(mode + 1), [0, -6], [120, 80], fsize=64, color=[1, 1, 1, 0.9], bold=True)]
            # The stars won in the mode (none for the mode without levels).
            + ([label("Stars", "", [0, -80], [200, 34], fsize=24, color=YELLOW, bold=True)] if mode < 4 else [])))
    model_object = [ref(MS + "/Card/" + name) for _, name in sorted(locks)]
    assert len(model_object) == 4, "ModeSelection needs its four lockable entries"
    stars = {"type": "ModeStars", "levelsPerMode": LEVELS,
             "starTexts": [ref(MS + "/Card/Mode%d/Stars" % m) for m in range(4)]}
    return panel("ModeSelection", comps=[{"type": "ModeSelection", "modeObject": model_object}, stars,
                                         back_action(mm("BackFromModeSelection"))], children=[
        card("SELECT MODE", [1220, 620], children=tiles + [
            button("Back", "BACK", [0, -250], [240, 68], mm("BackFromModeSelection"), color=GREY)])])


def level_panel():
    ls = [call(LS, "LevelSelectionHandler", "Play")]
    buttons, level_refs, glow_refs = [], [], []
    for i in range(LEVELS):
        col, row = i % 5, i // 5
        name = "Level%d" % i
        t = 8  # ring thickness
        glow = obj("Glow", active=False, comps=[rect([0, 0], [18, 18], (0, 0), (1, 1))], children=[
            obj("Top", comps=[rect([0, -t / 2], [0, t], (0, 1), (1, 1)), image(CYAN, raycastTarget=False)]),
            obj("Bottom", comps=[rect([0, t / 2], [0, t], (0, 0), (1, 0)), image(CYAN, raycastTarget=False)]),
            obj("Left", comps=[rect([t / 2, 0], [t, 0], (0, 0), (0, 1)), image(CYAN, raycastTarget=False)]),
            obj("Right", comps=[rect([-t / 2, 0], [t, 0], (1, 0), (1, 1)), image(CYAN, raycastTarget=False)])])
        # The number high on the button, the stars won and the best time
        # under it; a lock over a locked level.
        b = button(name, None, [-360 + 180 * col, 130 - 120 * row], [150, 104],
                   [call(LS, "LevelSelectionHandler", "SelectLevel", i)], first=[glow], after=[
            label("Caption", str(i + 1), [0, 20], [140, 50], fsize=40, color=DARK, bold=True),
            label("Stars", "", [0, -16], [140, 26], fsize=22, color=[0.55, 0.3, 0.0, 1]),
            label("Best", "", [0, -38], [140, 22], fsize=18, color=DARK),
            obj("Lock", active=False, comps=[rect([44, -30], [40, 40], (0.5, 0.5)),
                                             image(WHITE, sprite=LOCK_PICTURE, preserveAspect=True,
                                                   raycastTarget=False)])])
        buttons.append(b)
        level_refs.append(ref(LS + "/Card/" + name))
        glow_refs.append(ref(LS + "/Card/" + name + "/Glow"))
    path = lambda i, child: ref(LS + "/Card/Level%d/%s" % (i, child))  # noqa: E731
    handler = {"type": "LevelSelectionHandler", "previousPannel": ref(MS), "levelsButtons": level_refs,
               "glowImages_levelsButtons": glow_refs, "totalNoOfLevels": LEVELS,
               "lockImages_levelsButtons": [path(i, "Lock") for i in range(LEVELS)],
               "starTexts_levelsButtons": [path(i, "Stars") for i in range(LEVELS)],
               "bestTexts_levelsButtons": [path(i, "Best") for i in range(LEVELS)]}
    back = [call(LS, "LevelSelectionHandler", "Back")]
    return panel("LevelSelection", comps=[handler, back_action(back)], children=[
        card("SELECT LEVEL", [1000, 620], children=buttons + [
            button("Back", "BACK", [-150, -235], [260, 76], back, color=GREY),
            button("Play", "PLAY", [150, -235], [260, 76], ls, color=GREEN, fsize=40)])])


# The driving actions whose keys the settings rebind, in the game's order of
# actions (flow/control_bindings.h): the name in the object paths, the caption.
KEY_ACTIONS = [("SteerLeft", "STEER LEFT"), ("SteerRight", "STEER RIGHT"), ("Gas", "GAS"), ("Reverse", "REVERSE"),
               ("Brake", "BRAKE"), ("Nitro", "NITRO"), ("FlipBack", "FLIP BACK")]
# When the on-screen driving buttons show: the stored choice 0, 1, 2.
TOUCH_CHOICES = [("TouchAuto", "WITH TOUCH", "TouchButtonsAuto"), ("TouchAlways", "ALWAYS", "TouchButtonsAlways"),
                 ("TouchNever", "NEVER", "TouchButtonsNever")]


def settings_panel():
    """Two columns: sound, quality and the touch buttons on the left, the keys on the right;
    the card leaves the top 50 px to the promotion strip."""
    sp = lambda op: [call(ST, "SettingPannel", op)]  # noqa: E731
    cs = lambda op, arg=None: [call(ST, "ControlsSettings", op, arg)]  # noqa: E731
    left, right = -300, 300
    slider = obj("Volume", comps=[rect([left - 40, 150], [440, 36]), image([0.2, 0.24, 0.4, 1]),
                                  {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1,
                                   "onValueChanged": sp("ChangeVolume"),
                                   "fillRect": ref(ST + "/Card/Volume/Fill"),
                                   "handleRect": ref(ST + "/Card/Volume/Handle")}], children=[
        obj("Fill", comps=[rect([0, 0], [0, 0], (0, 0), (1, 1)), image(GREEN, raycastTarget=False)]),
        obj("Handle", comps=[rect([0, 0], [30, 24], (1, 0), (1, 1)), image(WHITE, raycastTarget=False)])])
    touch = [button(name, caption, [left - 180 + 180 * i, -150], [170, 66], cs(op), color=GREY, fsize=22)
             for i, (name, caption, op) in enumerate(TOUCH_CHOICES)]
    rows = []
    for i, (name, caption) in enumerate(KEY_ACTIONS):
        y = 160 - 52 * i
        rows.append(label("Key" + name + "Caption", caption, [right - 110, y], [280, 46], fsize=24, bold=True,
                          align="MiddleLeft"))
        rows.append(button("Key" + name, "", [right + 160, y], [220, 46], cs("Rebind", i), color=GREY, fsize=24))
    controls = {"type": "ControlsSettings",
                "keyTexts": [ref(ST + "/Card/Key%s/Caption" % n) for n, _ in KEY_ACTIONS],
                "keyButtons": [ref(ST + "/Card/Key" + n) for n, _ in KEY_ACTIONS],
                "touchChoices": [ref(ST + "/Card/" + n) for n, _, _ in TOUCH_CHOICES],
                "prompt": ref(ST + "/KeyPrompt"), "promptText": ref(ST + "/KeyPrompt/Card/Action"),
                "promptHint": ref(ST + "/KeyPrompt/Card/Hint"),
                "statusText": ref(ST + "/Card/KeysStatus"),
                "chosenColor": GREEN, "otherColor": GREY, "waitingColor": YELLOW}
    # Waiting for a key: a card in front of the settings; Escape (its back
    # action, the last in the panel) or CANCEL stops waiting.
    prompt = panel("KeyPrompt", comps=[back_action(cs("CancelRebind"))], children=[
        card("NEW KEY", [620, 300], children=[
            label("Action", "", [0, 20], [560, 50], fsize=30, bold=True),
            label("Hint", "ESC cancels", [0, -30], [560, 36], fsize=22, color=YELLOW),
            button("Cancel", "CANCEL", [0, -100], [240, 64], cs("CancelRebind"), color=GREY)])])
    return panel("Settings", comps=[{"type": "SettingPannel", "volumeSlider": ref(ST + "/Card/Volume"),
                                     "volumeText": ref(ST + "/Card/VolumeValue"),
                                     # The chosen quality's button is green, the others grey.
                                     "qualityButtons": [ref(ST + "/Card/" + b) for b in ("Low", "Medium", "High")],
                                     "chosenColor": GREEN, "otherColor": GREY},
                                    controls, back_action(mm("BackFromSettingsPannel"))], children=[
        card("SETTINGS", [1220, 620], children=[
            label("VolumeCaption", "VOLUME", [left, 200], [540, 40], fsize=28, bold=True),
            slider,
            # The chosen volume, right of the slider.
            label("VolumeValue", "100%", [left + 240, 150], [100, 40], fsize=26, color=YELLOW, bold=True),
            label("QualityCaption", "GRAPHICS QUALITY", [left, 80], [540, 40], fsize=28, bold=True),
            button("Low", "LOW", [left - 180, 10], [170, 66], sp("SetLow"), color=GREY),
            button("Medium", "MEDIUM", [left, 10], [170, 66], sp("SetMedium"), color=GREY),
            button("High", "HIGH", [left + 180, 10], [170, 66], sp("SetHigh"), color=GREY),
            label("TouchCaption", "DRIVING BUTTONS ON SCREEN", [left, -80], [540, 40], fsize=28, bold=True),
        ] + touch + [
            label("KeysCaption", "KEYS", [right, 200], [540, 40], fsize=28, bold=True),
        ] + rows + [
            label("KeysStatus", "", [right, -205], [540, 34], fsize=20, color=YELLOW),
            button("ResetKeys", "DEFAULT KEYS", [right, -272], [260, 66], cs("ResetKeys"), color=GREY, fsize=24),
            button("Back", "BACK", [left, -272], [260, 66], mm("BackFromSettingsPannel"), color=GREY)]),
        prompt])


def privacy_panels():
    pc = lambda op: [call(PP, "PrivacyPolicyController", op)]  # noqa: E731
    policy = panel("PrivacyPolicy", comps=[
        {"type": "PrivacyPolicyController", "warningPannel": ref(PW), "mainMenuPannel": ref(C + "/MainMenu")},
        back_action(pc("BackFromPrivacyPolicyPannel"))], children=[
        card("PRIVACY POLICY", [940, 540], children=[
            label("Body", PRIVACY_TEXT, [0, 20], [840, 260], fsize=24, align="UpperLeft"),
            button("Back", "BACK", [-290, -190], [240, 72], pc("BackFromPrivacyPolicyPannel"), color=GREY),
            button("Decline", "DECLINE", [0, -190], [240, 72], pc("DeclinedPrivacyPolicy"), color=RED),
            button("Accept", "ACCEPT", [290, -190], [240, 72], pc("AcceptPrivacyPolicy"), color=GREEN)])])
    hide_warning = [call(PW, "PanelSwitch", "Hide")]
    warning = panel("PrivacyWarning", comps=[{"type": "PanelSwitch", "target": ref(PW)}, back_action(hide_warning)],
                    children=[card("ARE YOU SURE?", [720, 420], children=[
                        label("Body", "Stuntline cannot run without the privacy policy. "
                                      "Declining closes the game.", [0, 40], [620, 120], fsize=24),
                        button("Confirm", "DECLINE AND QUIT", [-165, -130], [300, 72], pc("DeclinedConfirmed"),
                               color=RED, fsize=24),
                        button("Accept", "ACCEPT", [165, -130], [300, 72], pc("AcceptPrivacyPolicyFromWarning"),
                               color=GREEN)])])
    return [policy, warning]


def rate_panel():
    # The rating panel: five star buttons, each lighting its "Lit" star (the
    # handler's stars); rate and not-now show once a star is chosen; the
    # thank-you covers the card for the 2 s before the panel closes.
    def rp(op, arg=None):
        return [call(RU, "RateUsPannelHandler", op, arg)]

    stars = [button("Star%d" % (i + 1), None, [-160 + 80 * i, 50], [76, 76], rp("StarClicked", i + 1),
                    color=[0, 0, 0, 0], after=[
                        label("Dim", "\u2605", [0, 0], [0, 0], fsize=64, color=[0.3, 0.34, 0.45, 1],
                              amin=(0, 0), amax=(1, 1)),
                        label("Lit", "\u2605", [0, 0], [0, 0], fsize=64, color=GOLD, amin=(0, 0), amax=(1, 1),
                              active=False)])
             for i in range(5)]
    handler = {"type": "RateUsPannelHandler",
               "stars": [ref(RU + "/Card/Star%d/Lit" % (i + 1)) for i in range(5)],
               "rateUsButton": ref(RU + "/Card/Rate"),
               "notNowButton": ref(RU + "/Card/NotNow"),
               "thanksToRateUsWindow": ref(RU + "/Card/Thanks")}
    thanks = obj("Thanks", active=False, comps=[FILL(), image(CARD, raycastTarget=True)], children=[
        label("Title", "THANK YOU!", [0, 40], [560, 80], fsize=52, color=YELLOW, bold=True),
        label("Body", "Your rating keeps us building ramps.", [0, -40], [560, 40], fsize=26)])
    return panel("RateUs", comps=[handler, back_action(rp("NotNowButtonClicked"))], children=[
        card("ENJOYING STUNTLINE?", [660, 420], title_size=38, children=stars + [
            label("Body", "Tap the stars to rate the game", [0, -30], [580, 40], fsize=24),
            button("NotNow", "NOT NOW", [-150, -130], [260, 72], rp("NotNowButtonClicked"), color=GREY,
                   active=False),
            button("Rate", "RATE", [150, -130], [260, 72], rp("RateUsButtonClicked"), color=GREEN, active=False),
            thanks])])


def quit_panel():
    return panel("Quit", comps=[back_action(mm("QuitButtonClickedNO"))], children=[
        card("QUIT GAME?", [580, 340], children=[
            label("Body", "See you soon on the ramps!", [0, 30], [500, 40], fsize=26),
            button("Yes", "YES", [-130, -90], [220, 72], mm("QuitButtonClickedYes"), color=RED),
            button("No", "NO", [130, -90], [220, 72], mm("QuitButtonClickedNO"), color=GREEN)])])


# The watch-video store's offers: videos asked for and coins paid (reward
# id 0 counts for offer 0), and the reward id of the "+1000 coins" video.
STORE_OFFERS = [(3, 500)]
THOUSAND_COINS = 1
SP = C + "/Store"


def store_panel():
    """The store: its shop page, and its page of video offers run by the
    watch-video store (the game's clock stops while that page is open)."""
    wv = lambda op, arg=None: [call(SP, "WatchVideoStore", op, arg)]  # noqa: E731
    card_path = SP + "/Card"
    offers = []
    for k, (videos, coins) in enumerate(STORE_OFFERS):
        offers.append(obj("Offer%d" % k, comps=[rect([0, 40 - 90 * k], [640, 78]), image([0, 0, 0, 0.35])], children=[
            label("Caption", "WATCH", [-250, 0], [110, 40], fsize=24, bold=True),
            label("Watched", "0", [-170, 0], [50, 44], fsize=30, color=CYAN, bold=True, align="MiddleRight"),
            label("Of", "/", [-135, 0], [20, 44], fsize=30),
            label("Total", str(videos), [-105, 0], [50, 44], fsize=30, bold=True, align="MiddleLeft"),
            label("Reward", "", [30, 0], [200, 44], fsize=26, color=GOLD, bold=True),
            button("Watch", "WATCH", [230, 0], [150, 60], wv("WatchVideoBtnClicked", 0), color=GREEN, fsize=26)]))
    n = len(STORE_OFFERS)
    videos_page = obj("Videos", active=False, comps=[FILL()], children=[
        label("Line", "Watch videos to earn coins", [0, 110], [640, 40], fsize=26)] + offers + [
        button("ThousandCoins", "+1000 COINS (VIDEO)", [0, -65], [420, 70],
               [call(MENU, "AdCaller", "ShowRewardedAdWithNo", THOUSAND_COINS)], color=ORANGE, fsize=28),
        button("Back", "BACK", [0, -160], [240, 64], wv("BtnClick", "btnCancel"), color=GREY)])
    shop_page = obj("Shop", comps=[FILL()], children=[
        label("Body", "Win levels to earn coins, then spend them on new rides in the showroom.",
              [0, 60], [620, 100], fsize=26),
        button("EarnCoins", "EARN COINS", [0, -40], [320, 72], wv("BtnClick", "BtnWatchVideoPannel"), color=ORANGE),
        button("Close", "CLOSE", [0, -140], [240, 72], mm("StoreClose"), color=GREEN)])
    error = panel("NoInternet", active=False, comps=[back_action(wv("BtnClick", "btnErrorOk"))], children=[
        card("NO INTERNET", [560, 300], title_size=40, children=[
            label("Body", "Videos need an internet connection.", [0, 20], [500, 40], fsize=24),
            button("Ok", "OK", [0, -90], [200, 68], wv("BtnClick", "btnErrorOk"), color=GREEN)])])
    store = {"type": "WatchVideoStore",
             "numberOfvideo": [v for v, _ in STORE_OFFERS], "watchVideoReward": [c for _, c in STORE_OFFERS],
             "watchedVideosCountText": [ref(card_path + "/Videos/Offer%d/Watched" % k) for k in range(n)],
             "TotalWatchVideoText": [ref(card_path + "/Videos/Offer%d/Total" % k) for k in range(n)],
             "rewardTextWatchVideo": [ref(card_path + "/Videos/Offer%d/Reward" % k) for k in range(n)],
             "money": ref(card_path + "/CoinBox/Coins"), "videoStore": ref(card_path + "/Videos"),
             "mainPannel": ref(card_path + "/Shop"), "erroPanel": ref(SP + "/NoInternet")}
    return panel("Store", comps=[store, back_action(mm("StoreClose"))], children=[
        card("STORE", [760, 460], children=[
            coin_box("CoinBox", [-150, 190], (1, 0.5), "Coins"), shop_page, videos_page]), error])


NATIVE = C + "/MainMenu/NativeAd"


def native_ad_panel():
    """A sponsored card beside the main menu, filled with a native ad of the
    house network; hidden until an ad arrives."""
    return obj("NativeAd", comps=[
        {"type": "Native_AdsController", "nativePanel": ref(NATIVE + "/Card"),
         "mainImage": ref(NATIVE + "/Card/Picture"), "headline": ref(NATIVE + "/Card/Headline"),
         "mainBodyText": ref(NATIVE + "/Card/Body"), "installButton": ref(NATIVE + "/Card/Install"),
         "text_btn": ref(NATIVE + "/Card/Install/Caption"), "adChoice": ref(NATIVE + "/Card/AdChoices")},
        rect([185, 20], [330, 330], (0, 0.5))], children=[
        obj("Card", active=False, comps=[FILL(), image(CARD)], children=[
            label("Sponsored", "SPONSORED", [70, -17], [130, 26], fsize=18, color=YELLOW, amin=(0, 1), bold=True),
            obj("AdChoices", comps=[rect([-18, -17], [24, 24], (1, 1)), {"type": "RawImage"}]),
            obj("Picture", comps=[rect([0, -112], [310, 155], (0.5, 1)), {"type": "RawImage"}]),
            label("Headline", "", [0, -210], [310, 34], fsize=26, amin=(0.5, 1), bold=True),
            label("Body", "", [0, -246], [310, 40], fsize=18, amin=(0.5, 1)),
            button("Install", "OPEN", [0, 34], [200, 50], [], color=GREEN, fsize=22, amin=(0.5, 0))])])


def loading_overlays():
    short = obj("ShortLoading", comps=[FILL(), image([0.05, 0.08, 0.2, 0.94])], children=[
        label("Title", "LOADING...", [0, 20], [600, 70], fsize=48, color=YELLOW, bold=True),
        label("Line", "Opening the garage", [0, -40], [600, 40], fsize=24)])
    loader = {"type": "SceneLoader", "sceneName_s": "GamePlay", "executeInStart": False,
              "loadingBar_I": ref(C + "/LoadingScreen/Bar/Fill"),
              "loadingValue_T": ref(C + "/LoadingScreen/Value")}
    screen = obj("LoadingScreen", active=False, comps=[FILL(), image(NAVY), loader], children=[
        label("Title", "STUNTLINE", [0, 120], [800, 100], fsize=80, color=YELLOW, bold=True),
        label("Line", "Get ready to jump!", [0, 40], [800, 40], fsize=28),
        obj("Bar", comps=[rect([0, -60], [640, 30]), image([0, 0, 0, 0.6])], children=[
            obj("Fill", comps=[rect([0, 0], [-8, -8], (0, 0), (1, 1)),
                               image(YELLOW, fillMethod="Horizontal", fillOrigin=0, fillAmount=0)])]),
        label("Value", "LOADING...", [0, -110], [600, 40], fsize=26)])
    return [short, screen]


# ---------------------------------------------------------------- ads

# The banner at the top of the screen in the 320 x 50 size (the ad manager's
# BannerPosition Top = 1, BannerSize Banner = 0).
BANNER_POSITION_TOP, BANNER_SIZE_BANNER = 1, 0


def ad_settings():
    """The ad unit ids and app id of content/settings/ads.json (a setting of
    this checkout, read wherever the scene is written)."""
    with open(os.path.join(CONTENT, "settings", "ads.json")) as f:
        return json.load(f)


def ads_manager():
    """The one ad manager of the run; it keeps its object across scene loads."""
    ads = ad_settings()
    units = ads["units"]
    return obj("AdsManager", comps=[{
        "type": "Zarvo_AdsManager", "_appId": ads["appId"], "_bannerID": units["banner"]["id"],
        "_interstitialID": units["interstitial"]["id"], "_rewarded_id": units["rewarded"]["id"],
        "nativeAdsID": units["native"]["id"], "_bannerSize": BANNER_SIZE_BANNER,
        "_bannerPosition": BANNER_POSITION_TOP, "showAdsFlag": True, "showCustomNativeAdsFlag": True}])


# ---------------------------------------------------------------- the scene

def write_scene():
    models = showroom_models()
    # The camera circles the showroom car slowly (degrees per frame) at the
    # pitch and distance of its starting pose.
    camera = obj("Main Camera", tag="MainCamera", pos=[0, 2.3, -7.8], rot=[11, 0, 0],
                 comps=[{"type": "Camera", "depth": 0, "fieldOfView": 45, "farClip": 800},
                        {"type": "CameraClass", "distance": ORBIT_DISTANCE, "rotatespeed": ORBIT_TURN}])
    fade = obj("ScreenFade", comps=[{"type": "FadeCamera"}])
    sun = obj("Sun", rot=[50, -35, 0], comps=[{"type": "Light", "color": r([1, 0.97, 0.92]), "intensity": 1.15}])
    sky = obj("Sky", comps=[{"type": "SkyAndFog", "skyTop": r([0.18, 0.45, 0.95]), "skyHorizon": r([0.78, 0.9, 1]),
                             "skyBelow": r([0.35, 0.4, 0.45]), "ambient": r([0.5, 0.52, 0.58]), "fog": True,
                             "fogColor": r([0.78, 0.88, 1]), "fogStart": 60, "fogEnd": 420}])
    sound = obj("Sound", comps=[{"type": "SoundPlayer", "keepAcrossLoads": True, "sounds": [{"asset": "sounds/menus"}]}])

    controller = {"type": "MainMenuController",
                  "mainMenuPannel": ref(C + "/MainMenu"),
                  "vehicleSelection": ref(VS),
                  "modeSelectionPannel": ref(MS),
                  "levelSelectionPannel": ref(LS),
                  "settingPannel": ref(ST),
                  "privacyPolicyPannel": ref(PP),
                  "rateUsPanel": ref(RU),
                  "quitPannel": ref(C + "/Quit"),
                  "storePanel": ref(C + "/Store"),
                  "sceneLoader": ref(C + "/LoadingScreen"),
                  "shortLoading": ref(C + "/ShortLoading")}
    autoplay = {"type": "MenuAutoplay", "delay": AUTOPLAY_DELAY,
                "playButton": ref(C + "/MainMenu/Card/Play"),
                "vehiclePlayButton": ref(VS + "/Play"),
                "modeButtons": [ref(MS + "/Card/Mode%d" % m[0]) for m in MODES],
                "levelButtons": [ref(LS + "/Card/Level%d" % i) for i in range(LEVELS)],
                "levelPlayButton": ref(LS + "/Card/Play"),
                "blockers": [ref(C + "/ShortLoading"), ref(VS + "/NotEnoughCoins"), ref(C + "/LoadingScreen")]}
    # The store's "+1000 coins" video goes through the menu's ad call point.
    menu = obj(MENU, comps=[controller, autoplay, {"type": "AdCaller"}])
    # Kept across scene loads: the scheduler with the manager that sets it up,
    # and the caller that schedules the day's reminders once per run.
    notifications = obj("Notifications", comps=[{"type": "NotificationScheduler"}, {"type": "NotificationManager"}])
    retention = obj("RetentionCaller", comps=[{"type": "DailyRetentionCaller"}])

    canvas = obj(C, comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "match": 0.5}], children=[
        main_menu_panel(),
        vehicle_panel(models),
        mode_panel(),
        level_panel(),
        settings_panel(),
        *privacy_panels(),
        rate_panel(),
        quit_panel(),
        store_panel(),
        *loading_overlays(),
    ])
    # The display flags of the remote ad configuration, downloaded once a run.
    ad_flags = obj("AdConfiguration", comps=[{"type": "ShowAdsFlag_ServerDownload",
                                              "serverUrlForLinks": "ads/flags.json?t="}])
    # The cross-promotion feed the two panels copy from (its icon slots stay hidden).
    feed = promotion_ui.feed(H, "PromoFeed")
    write("scenes/MainMenu", {"objects": [camera, sun, sky, stage(models), sound, ads_manager(), ad_flags, feed, menu,
                                          notifications, retention, canvas, fade]})
    return models


def main():
    models = write_scene()
    write("scenes/index", {"scenes": ["MainMenu", "GamePlay"]})
    print("gen_menu: wrote scenes/MainMenu (%d showroom vehicles: %s) and scenes/index"
          % (len(models), ", ".join(name for name, _, _ in models)))


if __name__ == "__main__":
    main()
