"""The promotion pieces both scenes carry, for the content generators: the
cross-promotion feed (JsonParsing) with its hidden icon slots, the small
rotating promotion strip and the rich list of promoted games, and the
full-screen promotion of another game (PromoManager). Every address is a
path under the studio's services (content/settings/services.json).

Each function takes the generator's Helpers (number rule, text sizes) and
the path of the object it builds, so references resolve in either scene.
"""
from content_common import call, ref

# The four made-up games of the studio's demo catalogue (scripts/gen_services.py
# serves the same ones); their store links serve until the links document
# arrives. Link 5 is the studio's page.
FALLBACK_LINKS = [
    "market://details?id=com.stuntline.ramprush",
    "market://details?id=com.stuntline.dunedrift",
    "market://details?id=com.stuntline.skyloop",
    "market://details?id=com.stuntline.cratecrash",
    "https://play.google.com/store/apps/developer?id=Stuntline+Games",
]
ICONS = ["promo/icon%d.png" % i for i in range(1, 5)]
SLOTS = 5

WHITE = [1, 1, 1, 1]
DARK = [0.08, 0.08, 0.12, 1]
YELLOW = [1, 0.82, 0.1, 1]
GREEN = [0.22, 0.78, 0.3, 1]
RED = [0.93, 0.27, 0.22, 1]
PLATE = [0.05, 0.08, 0.2, 0.85]


def rect(amin, amax, pos, size):
    return {"type": "UiRect", "anchorMin": list(amin), "anchorMax": list(amax), "position": list(pos),
            "size": list(size)}


def links(H):
    return {"Game%dUrlWithoutInternet" % (i + 1): l for i, l in enumerate(FALLBACK_LINKS)}


def feed(H, path):
    """The feed at `path`: its icon slots sit in a group that stays hidden
    (the panels show copies)."""
    comp = {"type": "JsonParsing", "ServerUrlForLinks": "promo/links.json",
            "ServerUrlForNameAndDescription": "promo/names.json", "GameImagesURLs": ICONS,
            "GameImageArray": [ref(path + "/Icons/Icon%d" % (i + 1)) for i in range(SLOTS)],
            "IconObject": ref(path + "/Icons")}
    comp.update(links(H))
    slots = [H.obj("Icon%d" % (i + 1), comps=[rect([0.5, 0.5], [0.5, 0.5], [0, 0], [64, 64]), H.image(WHITE)])
             for i in range(SLOTS)]
    return H.obj(path.rsplit("/", 1)[-1], comps=[comp],
                 children=[H.obj("Icons", active=False, children=slots)])


def rich_panel(H, path, anchor, pos, title="MORE STUNT GAMES", width=330):
    """A column of the four promoted games, icon, name and description, each
    a button to its store page, under a title. The fifth slot stays empty
    (the feed has four icons)."""
    name = path.rsplit("/", 1)[-1]
    row_w = width - 10
    text_w = row_w - 96  # right of the 72 px icon
    text_x = 86 + text_w / 2
    rows = []
    for i in range(4):
        y = 120 - i * 92
        rows.append(H.obj("Game%d" % (i + 1), comps=[
            rect([0.5, 0.5], [0.5, 0.5], [0, y], [row_w, 84]), H.image(PLATE),
            {"type": "Button", "onClick": [call(path, "CustomNativeAdvanceAdAutoLoader", "ShowGameWithId", i)]}],
            children=[
                H.obj("Icon", active=False, comps=[rect([0, 0.5], [0, 0.5], [44, 0], [72, 72]), H.image(WHITE)]),
                H.obj("Name", comps=[rect([0, 0.5], [0, 0.5], [text_x, 16], [text_w, 34]), H.text("", 24, YELLOW, "MiddleLeft", True)]),
                H.obj("Desc", comps=[rect([0, 0.5], [0, 0.5], [text_x, -18], [text_w, 44]), H.text("", 18, WHITE, "MiddleLeft")]),
            ]))
    rows.append(H.obj("Spare", active=False, comps=[rect([0.5, 0.5], [0.5, 0.5], [0, 0], [72, 72]), H.image(WHITE)]))
    slots = [ref(path + "/Icons/Game%d/Icon" % (i + 1)) for i in range(4)] + [ref(path + "/Icons/Spare")]
    comp = {"type": "CustomNativeAdvanceAdAutoLoader", "GameImageArray": slots,
            "GameNamesArray": [ref(path + "/Icons/Game%d/Name" % (i + 1)) for i in range(4)],
            "GameDescriptionArray": [ref(path + "/Icons/Game%d/Desc" % (i + 1)) for i in range(4)],
            "IconObject": ref(path + "/Icons")}
    icons = H.obj("Icons", active=False, comps=[rect([0, 0], [1, 1], [0, 0], [0, 0])], children=[
        H.obj("Title", comps=[rect([0.5, 0.5], [0.5, 0.5], [0, 190], [row_w, 36]), H.text(title, 24, WHITE, bold=True)])
    ] + rows)
    return H.obj(name, comps=[rect(anchor, anchor, pos, [width, 420]), comp], children=[icons])


def small_panel(H, path, anchor, pos):
    """One promoted game at a time, changing every 4 s: its icon is a button
    to its store page; a caption above and a close button."""
    name = path.rsplit("/", 1)[-1]
    slots = [H.obj("Icon%d" % (i + 1), active=False, comps=[
        rect([0.5, 0.5], [0.5, 0.5], [0, -10], [120, 120]), H.image(WHITE),
        {"type": "Button", "onClick": [call(path, "CustomNativeAdAutoLoader", "ShowGame")]}]) for i in range(SLOTS)]
    comp = {"type": "CustomNativeAdAutoLoader", "GameImageArray": [ref(path + "/Icons/Icon%d" % (i + 1)) for i in range(SLOTS)],
            "IconObject": ref(path + "/Icons"), "crossButton": ref(path + "/Close"), "label": ref(path + "/Label")}
    return H.obj(name, comps=[rect(anchor, anchor, pos, [170, 190]), comp], children=[
        H.obj("Icons", active=False, comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]), H.image(PLATE)], children=slots),
        H.obj("Label", active=False, comps=[rect([0.5, 1], [0.5, 1], [0, -20], [170, 30]), H.text("TRY THIS", 20, YELLOW, bold=True)]),
        H.obj("Close", active=False, comps=[rect([1, 1], [1, 1], [-4, -4], [36, 36]), H.image(RED),
                                            {"type": "Button", "onClick": [call(path, "CustomNativeAdAutoLoader", "HideIcons")]}],
              children=[H.obj("X", comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]), H.text("X", 20, WHITE, bold=True)])]),
    ])


def promo_interstitial(H, path):
    """The full-screen promotion: a hidden panel with the promoted game's
    picture, a store button and a close button, and its PromoManager."""
    name = path.rsplit("/", 1)[-1]
    bg = path + "/PromoBg"
    comp = {"type": "PromoManager", "serverlink": "promo/interstitial.json",
            "PromoImageLink": "promo/interstitial1.png", "PromoSecondImageLink": "promo/interstitial2.png",
            "PromoImage": ref(bg + "/Picture"), "PromoBg": ref(bg)}
    panel = H.obj("PromoBg", active=False, comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]),
                                                  H.image([0, 0, 0.05, 0.8], raycastTarget=True)], children=[
        H.obj("Picture", comps=[rect([0.5, 0.5], [0.5, 0.5], [0, 30], [800, 450]), {"type": "RawImage"}]),
        H.obj("Store", comps=[rect([0.5, 0.5], [0.5, 0.5], [0, -250], [320, 76]), H.image(GREEN),
                              {"type": "Button", "onClick": [call(path, "PromoManager", "GoToStore")]}],
              children=[H.obj("Caption", comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]), H.text("GET IT FREE", 32, DARK, bold=True)])]),
        H.obj("Close", comps=[rect([0.5, 0.5], [0.5, 0.5], [390, 245], [56, 56]), H.image(RED),
                              {"type": "Button", "onClick": [call(path, "PromoManager", "ClosePromo")]}],
              children=[H.obj("X", comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]), H.text("X", 30, WHITE, bold=True)])]),
    ])
    return H.obj(name, comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]), comp], children=[panel])
