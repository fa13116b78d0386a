"""JSON builder helpers shared by the content generators (gen_content.py
for the play scene and its templates, gen_menu.py for the menu scene).

Objects are written as the scene loader reads them: {"name", "tag",
"active", "transform": {"position", "rotation", "scale"}, "components",
"children"}, a component as {"type": ..., fields...}. Numbers are rounded to
three decimals; a generator chooses whether whole numbers stay integers
(keep_ints) or are written as floats, so its outputs do not change when the
helpers move.

Files are written densely (see dense_json): the game parses them at every
load, and the parse costs by the byte, so a value that fits on a line is
written on one, and only longer ones are broken into one member a line.
"""
import argparse
import json
import math
import os

# Where the generators write unless told otherwise: content/ of this checkout.
CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))

# No text on the 1280 x 720 reference canvas is smaller than this.
MIN_FONT = 18

# Length of one band of a ramp's yellow and black slope, in metres.
RAMP_BAND = 1.5

# The texture scale of the yellow and black stripes picture painted on
# boxes (warning stripes, zebras, striped walls): a box's texture
# coordinates run in metres, so this lays the picture once every 2 m on
# every face whatever the box's size, its bands unstretched and as wide on
# a lane line as on an arena wall.
STRIPES_UV = [0.5, 0.5]


def picture(name):
    """A picture file under content/textures/ by its name ("road")."""
    return "textures/%s.png" % name


def output_root(description):
    """The folder a generator writes under: content/ of this checkout, or the
    folder given by --out (the content check regenerates into a temporary
    folder and compares it with the committed files)."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--out", metavar="DIR", help="write under DIR instead of %s" % CONTENT)
    args = parser.parse_args()
    return os.path.abspath(args.out) if args.out else CONTENT


# The widest line dense_json writes, indentation included, unless a single
# member is wider on its own.
LINE_WIDTH = 120
_SEPARATORS = (",", ":")


def dense_json(value, indent=0, column=None):
    """`value` as JSON text, starting at `column` (default `indent`) of a
    line indented by `indent`: on that line when it fits in LINE_WIDTH,
    otherwise an object or list with one member a line, indented one space
    more, each member written by the same rule. So a change of one field
    shows as a change of one short line."""
    flat = json.dumps(value, separators=_SEPARATORS)
    start = indent if column is None else column
    if start + len(flat) <= LINE_WIDTH or not isinstance(value, (dict, list)) or not value:
        return flat
    inner = indent + 1
    pad = " " * inner
    if isinstance(value, dict):
        members = []
        for k, v in value.items():
            key = json.dumps(k) + _SEPARATORS[1]
            members.append(pad + key + dense_json(v, inner, inner + len(key)))
        open_, close = "{", "}"
    else:
        members = [pad + dense_json(v, inner) for v in value]
        open_, close = "[", "]"
    return open_ + "\n" + ",\n".join(members) + "\n" + " " * indent + close


def ref(path):
    """A reference to an object of the same scene or template, by path."""
    return {"ref": path}


def call(target, component, method, arg=None):
    """A bound call: the operation `method` of `component` on `target`."""
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


class Helpers:
    """The helpers that depend on a generator's output folder and number
    rule."""

    def __init__(self, root, keep_ints):
        self.root = root
        self.keep_ints = keep_ints
        self.written = []  # paths written so far, without ".json"

    def write(self, path, data):
        full = os.path.join(self.root, path + ".json")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(dense_json(data))
            f.write("\n")
        self.written.append(path)

    def r(self, v, n=3):
        if isinstance(v, (list, tuple)):
            return [self.r(x, n) for x in v]
        if self.keep_ints and isinstance(v, int):
            return v
        return round(float(v), n)

    def obj(self, name, pos=None, rot=None, scale=None, tag=None, active=None, comps=None, children=None):
        o = {"name": name}
        if tag:
            o["tag"] = tag
        if active is not None:
            o["active"] = active
        t = {}
        if pos is not None:
            t["position"] = self.r(pos)
        if rot is not None:
            t["rotation"] = self.r(rot)
        if scale is not None:
            t["scale"] = self.r(scale)
        if t:
            o["transform"] = t
        if comps:
            o["components"] = comps
        if children:
            o["children"] = children
        return o

    def mesh(self, kind, size=None, color=None, texture=None, scale_uv=None, lit=None, blend=None,
             double=None, enabled=None, model=None):
        """A mesh renderer: a plain shape `kind` of `size`, or, with `model`,
        the model file under content/models/ (`size` then scales it)."""
        m = {"type": "MeshRenderer"}
        if model is not None:
            m["model"] = model
        else:
            m["mesh"] = kind
        if size is not None:
            m["size"] = self.r(size)
        if color is not None:
            m["color"] = self.r(color)
        if texture:
            m["texture"] = picture(texture)
        if scale_uv is not None:
            m["textureScale"] = self.r(scale_uv)
        if lit is not None:
            m["lit"] = lit
        if blend is not None:
            m["blend"] = blend
        if double is not None:
            m["doubleSided"] = double
        if enabled is not None:
            m["enabled"] = enabled
        return m

    def model(self, path, size=None, color=None, scale_uv=None):
        """A model file under content/models/ ("vehicles/sport.glb")."""
        return self.mesh(None, size=size, color=color, scale_uv=scale_uv, model=path)

    def ramp(self, size):
        """A striped ramp `size` = [width, height, length]: the unit ramp
        model scaled, its slope tiled so every yellow or black band is
        about RAMP_BAND metres long."""
        w, h, l = size
        bands = max(1, math.floor(math.hypot(h, l) / RAMP_BAND + 0.5))
        return self.model("ramps/ramp.glb", size=size, scale_uv=[1, bands / 2])

    def text(self, t, size, color, align="MiddleCenter", bold=False):
        assert size >= MIN_FONT, "text under %d px: %r" % (MIN_FONT, t)
        c = {"type": "Text", "text": t, "fontSize": size, "color": self.r(color), "alignment": align}
        if bold:
            c["bold"] = True
        return c

    def image(self, color, **kw):
        c = {"type": "Image", "color": self.r(color)}
        c.update(kw)
        return c
