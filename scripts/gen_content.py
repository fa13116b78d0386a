#!/usr/bin/env python3
"""Writes the play scene's content: the scene "GamePlay", the template lists
asset, vehicles, environments, levels and props, as JSON under content/.

Run from anywhere:  python3 scripts/gen_content.py [--out DIR]
The outputs are committed; run it again after changing a layout here. The JSON
builder helpers it shares with the other generator are in content_common.py.

Conventions: y is up, a level runs along +z from the player's marker near the
origin, road decks have their top at the deck height, a vehicle's root sits
about 0.7 m above the ground it rests on. Every level carries an
AutopilotPath: points along its racing line with the wanted speed (m/s) and
whether to hold nitro there.
"""
import json
import math
import os
import random

from content_common import Helpers, call, output_root, ref
import course
import effects_content
import environment_look
import free_ride
import level_layouts
import promotion_ui
import vehicle_roster

ROOT = output_root("Writes the play scene, its template lists and templates.")
G = 9.81
H = Helpers(ROOT, keep_ints=False)
write, r, obj, mesh, model, ramp, text, image = H.write, H.r, H.obj, H.mesh, H.model, H.ramp, H.text, H.image


# ---------------------------------------------------------------- objects

def use(template, name, pos=None, rot=None, tag=None, active=None, comps=None):
    o = {"template": template, "name": name}
    if pos is not None:
        o["position"] = r(pos)
    if rot is not None:
        o["rotation"] = r(rot)
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if comps:
        o["components"] = comps
    return o


def tpl(path):
    return {"template": path}


def box(size, center=None, trigger=False):
    c = {"type": "BoxCollider", "size": r(size)}
    if center is not None:
        c["center"] = r(center)
    if trigger:
        c["trigger"] = True
    return c


def sphere(radius, trigger=False, center=None):
    c = {"type": "SphereCollider", "radius": radius}
    if trigger:
        c["trigger"] = True
    if center is not None:
        c["center"] = r(center)
    return c


def wedge_hull(w, h, l):
    """Vertices of a ramp rising towards +z, bottom at y = 0, centred in x and z."""
    return r([[-w / 2, 0, -l / 2], [w / 2, 0, -l / 2], [-w / 2, 0, l / 2], [w / 2, 0, l / 2],
              [-w / 2, h, l / 2], [w / 2, h, l / 2]])


def bob(y, height, period):
    """An animator that moves its object up and down by `height` around
    local height `y`, once every `period` seconds."""
    return {"type": "Animator", "startClip": "Bob", "clips": [{"name": "Bob", "loop": True, "curves": {
        "position.y": [[0, y], [period / 2, y + height], [period, y]]}}]}


def particles(color_a, color_b, rate=40, burst=0, lifetime=0.8, speed=3, size=(0.5, 0.1), looping=True,
              play=False, gravity=0.0, spread=30, duration=1.0):
    return {"type": "ParticleEffect", "playOnStart": play, "looping": looping, "rate": rate, "burst": burst,
            "lifetime": lifetime, "speed": speed, "spread": spread, "gravity": [0, -gravity, 0], "duration": duration,
            "startSize": size[0], "endSize": size[1], "startColor": r(color_a), "endColor": r(color_b),
            "additive": True}


# ---------------------------------------------------------------- colours

YELLOW = [1, 0.82, 0.1]
WHITE = [1, 1, 1]
RED = [0.9, 0.12, 0.1]
GOLD = [1, 0.78, 0.15]
CYAN = [0.2, 0.85, 1]
DARK = [0.1, 0.1, 0.12]
PANEL = [0.08, 0.1, 0.16, 0.92]
BUTTON = [0.98, 0.72, 0.1]
BUTTON_ALT = [0.25, 0.55, 0.95]

# ---------------------------------------------------------------- props

CONTROLLER = "Level"  # level templates' root name


def write_props():
    effects_content.write_templates(H, write)
    # Coins spin up over the first second and a half (the curve is degrees
    # per frame) and bob; nitro bottles turn at a steady rate.
    write("templates/props/coin", obj("Coin", tag="Coin", comps=[
        sphere(1.2, trigger=True, center=[0, 1.2, 0])], children=[
        obj("Disc", pos=[0, 1.2, 0], comps=[
            model("props/coin.glb", color=GOLD),
            {"type": "Rotator", "curve": [[0, 0], [1.5, 2.5]], "speed": 1},
            bob(1.2, 0.25, 1.6)])]))
    write("templates/props/nitro", obj("Nitro", tag="NOs", comps=[
        box([2.4, 2.6, 2.4], center=[0, 1.3, 0], trigger=True),
        model("props/nitro.glb", color=CYAN),
        {"type": "ObjectRotator", "objectSpeed": 90, "objectRotation": [0, 1, 0]}]))
    # Checkpoint: origin where a respawned vehicle's root goes (1 m above the deck).
    # Its arch jumps once when the player passes.
    write("templates/props/checkpoint", obj("Checkpoint", tag="Respawn", comps=[
        box([16, 6, 2], center=[0, 2, 0], trigger=True),
        {"type": "PropsAnimationHandler", "objectAnim": ref("Checkpoint/Arch")}], children=[
        obj("Arch", pos=[0, -1, 0], comps=[
            model("props/checkpoint.glb", color=[0.3, 1, 0.45]),
            {"type": "Animator", "startClip": "Pass", "clips": [
                {"name": "Pass", "curves": {"scale.x": [[0, 1], [0.15, 1.15], [0.5, 1]],
                                            "scale.y": [[0, 1], [0.15, 1.3], [0.5, 1]]}}]}])]))
    # The finish label pulses every three seconds.
    write("templates/props/finish_gate", obj("Finish", comps=[
        box([18, 8, 3], center=[0, 4, 0], trigger=True), {"type": "WinTrigger"},
        {"type": "WaitAndAnimate", "_animator": ref("Finish/Label"), "waitTime": 1, "repeateTime": 3}], children=[
        obj("Gate", comps=[model("props/finish_gate.glb")]),
        obj("Label", pos=[0, 8.6, -0.6], rot=[0, 180, 0], comps=[
            {"type": "Text3D", "text": "FINISH", "fontSize": 64, "characterSize": 0.06, "anchor": 4,
             "color": r(WHITE)}, {"type": "ZoneLabel"},
            {"type": "Animator", "clips": [{"name": "Pulse", "trigger": "Animate", "curves": {
                "scale.x": [[0, 1], [0.2, 1.25], [0.6, 1]], "scale.y": [[0, 1], [0.2, 1.25], [0.6, 1]]}}]}])]))
    write("templates/props/explosion_point", obj("ExplosionPoint", tag="Explosion", comps=[
        box([14, 6, 4], center=[0, 3, 0], trigger=True)], children=[
        obj("Barrels", comps=[mesh("cylinder", [1.6, 2.4, 1.6], color=RED)], pos=[-3, 1.2, 1]),
        obj("Barrels2", comps=[mesh("cylinder", [1.6, 2.4, 1.6], color=RED)], pos=[0, 1.2, 2]),
        obj("Barrels3", comps=[mesh("cylinder", [1.6, 2.4, 1.6], color=RED)], pos=[3, 1.2, 1]),
        obj("Crate", comps=[mesh("box", [3, 3, 3], color=[0.55, 0.35, 0.15])], pos=[0, 1.5, 5]),
        obj("Label", pos=[0, 5.5, 0], rot=[0, 180, 0], comps=[
            {"type": "Text3D", "text": "BOOM", "fontSize": 64, "characterSize": 0.05, "anchor": 4,
             "color": r(YELLOW)}, {"type": "ZoneLabel"}])]))
    def enemy(path, name, deaths_win, colour=None):
        comps = [
            {"type": "RigidBody", "mass": 80, "isKinematic": True, "useGravity": False},
            # A trigger: a vehicle drives through an enemy; how fast decides who is hurt.
            {"type": "CapsuleCollider", "radius": 0.8, "height": 2.2, "center": [0, 1.1, 0], "trigger": True},
            {"type": "NavAgent", "speed": 6, "stoppingDistance": 0.5, "turnSpeed": 360}]
        if deaths_win:
            comps.append({"type": "EnemyDeadAI"})
        comps.append({"type": "EnemyChaser", "killSpeed": 5, "repathInterval": 0.5, "corpseSeconds": 2})
        write(path, obj(name, comps=comps, children=[obj("Body", comps=[model("props/enemy.glb", color=colour)])]))
    # A grunt's death counts a kill and asks for the win; a minion's death
    # (the early waves of the arena) only counts the kill.
    enemy("templates/props/enemy_grunt", "Grunt", True)
    enemy("templates/props/enemy_minion", "Minion", False, colour=[0.6, 0.85, 0.5])


# ---------------------------------------------------------------- vehicles

# The rider of a quad or bike: a rig of joints whose feet rest on the foot
# pegs and whose hands hold the handlebar grips (limb goals set each frame by
# HandsHandling). Positions are in the vehicle body's space (origin on the
# ground, +z forward); each vehicle's seat, pegs and grips are in its roster
# entry (vehicle_roster.py).
BOOTS = [0.1, 0.1, 0.12]


def rider_targets(layout):
    return [obj(n, pos=p) for n, p in layout["targets"]]


def rider_rig(vehicle_name, layout):
    rider = vehicle_name + "/Body/Rider"
    body = vehicle_name + "/Body"
    suit = layout["suit"]

    def leg(side, x):
        # Hip -> knee along +z (the thigh lies forward on the seat), knee -> foot down.
        return obj("Hip" + side, pos=[x, 0, 0], comps=[], children=[
            obj("Thigh", pos=[0, 0, 0.2], comps=[mesh("box", [0.17, 0.17, 0.44], color=suit)]),
            obj("Knee" + side, pos=[0, 0, 0.4], children=[
                obj("Shin", pos=[0, -0.2, 0], comps=[mesh("box", [0.14, 0.42, 0.14], color=suit)]),
                obj("Foot" + side, pos=[0, -0.4, 0], children=[
                    obj("Boot", pos=[0, -0.02, 0.05], comps=[mesh("box", [0.13, 0.1, 0.26], color=BOOTS)])])])])

    def arm(side, x):
        # Shoulder -> elbow -> hand along each joint's own +z, pointing forward and down.
        return obj("Shoulder" + side, pos=[x, 0.58, 0.26], rot=[45, 0, 0], children=[
            obj("UpperArm", pos=[0, 0, 0.17], comps=[mesh("box", [0.12, 0.12, 0.36], color=suit)]),
            obj("Elbow" + side, pos=[0, 0, 0.34], rot=[-25, 0, 0], children=[
                obj("Forearm", pos=[0, 0, 0.16], comps=[mesh("box", [0.11, 0.11, 0.34], color=suit)]),
                obj("Hand" + side, pos=[0, 0, 0.33], children=[
                    obj("Glove", pos=[0, 0, 0.04], comps=[mesh("box", [0.1, 0.1, 0.11], color=BOOTS)])])])])

    def chain(*names):
        return [ref(rider + "/" + n) for n in names]

    return obj("Rider", pos=layout["seat"], comps=[
        {"type": "Animator", "clips": [
            {"name": "Lean", "loop": True, "curves": {"euler.x": [[0, -4], [0.6, 6], [1.2, -4]]}}],
         "startClip": "Lean",
         "leftLeg": chain("HipL", "HipL/KneeL", "HipL/KneeL/FootL"),
         "rightLeg": chain("HipR", "HipR/KneeR", "HipR/KneeR/FootR"),
         "leftArm": chain("ShoulderL", "ShoulderL/ElbowL", "ShoulderL/ElbowL/HandL"),
         "rightArm": chain("ShoulderR", "ShoulderR/ElbowR", "ShoulderR/ElbowR/HandR")},
        {"type": "HandsHandling", "leftFootObj": ref(body + "/PegL"), "rightFootobj": ref(body + "/PegR"),
         "lefthandPos": ref(body + "/GripL"), "rightHandPos": ref(body + "/GripR")}], children=[
        obj("Torso", pos=[0, 0.36, 0.1], rot=[20, 0, 0], comps=[mesh("box", [0.46, 0.7, 0.3], color=suit)]),
        obj("Head", pos=[0, 0.92, 0.3], comps=[mesh("sphere", [0.34, 0.34, 0.34], color=[0.95, 0.95, 0.95])]),
        leg("L", -0.13), leg("R", 0.13), arm("L", -0.24), arm("R", 0.24)])


def vehicle(v, nitro_fov=(62, 80), extra=None):
    """A drivable vehicle from its roster entry. Child 0 is the coin-pickup effect."""
    path, name, body_model = vehicle_roster.template_path(v), v["obj"], v["model"]
    cam, root_h, chassis = v["cam"], v["root_h"], v["chassis"]
    air_value, air_time = v.get("air_value", 2.2), v.get("air_time", False)
    layout = v.get("rider")
    bike_quad = layout is not None
    ht, hb, wr = v["wheels"]
    # Wheel centre at rest sits at (wr - root_h); the suspension sags ~0.12 m.
    rest = 0.6
    wheel_height = (wr - root_h) + rest - 0.12
    cw, ch, cl = chassis
    body_y = -root_h
    rider = rider_rig(name, layout) if bike_quad else None

    def rider_copy(suffix, dark):
        """The rider under Body, or its wreck copy under DestroyedBody (dark,
        with its limb goals pointing at the wreck's own pegs and grips)."""
        if not rider:
            return []
        c = json.loads(json.dumps(rider))
        c["name"] = "Rider" + suffix
        if suffix:
            text_ = json.dumps(c).replace('"ref": "%s/Body/' % name, '"ref": "%s/DestroyedBody/' % name)
            text_ = text_.replace("/Rider/", "/Rider%s/" % suffix)
            c = json.loads(text_)
        if dark:
            def darken(o):
                for comp in o.get("components", []):
                    if comp["type"] == "MeshRenderer":
                        comp["color"] = [0.12, 0.12, 0.12]
                for ch_ in o.get("children", []):
                    darken(ch_)
            darken(c)
        return [c] + rider_targets(layout)

    comps = [
        {"type": "RigidBody", "mass": v["mass"], "drag": 0.0, "angularDrag": 0.4, "friction": 0.6},
        box([cw, ch, cl], center=[0, -root_h + 0.35 + ch / 2, 0]),
        {"type": "VehicleController", "halfTrack": ht, "wheelHeight": round(wheel_height, 3), "halfBase": hb,
         "wheelRadius": wr, "suspensionRestLength": rest,
         "suspensionStiffness": v["spring"][0], "compressionDamping": v["spring"][1],
         "relaxationDamping": v["spring"][2], "suspensionTravel": v["spring"][3],
         "frictionSlip": v["grip"], "gripRelaxation": v["relax"],
         "engineForce": v["engine"], "maxSpeed": v["top"],
         "maxSteerAngle": v["steer"][0], "highSpeedSteerAngle": v["steer"][1],
         "minimumFov": 58, "maximumFov": 74, "targetFov": 60},
        {"type": "ColliderTriggerHandler", "destoyedBody": ref(name + "/DestroyedBody"),
         "simpleBody": ref(name + "/Body"), "airValue": air_value, "isPlayerBikeQuad": bike_quad,
         "vehicleCameraDistance": cam[0], "vehicleCameraHeight": cam[1]},
        {"type": "VehicleNitroo", "mode": 0, "value": 10, "maxVelocity": 50, "key": NITRO_KEY,
         "MinFieldOfView": nitro_fov[0], "MaxfieldofView": nitro_fov[1], "NosincreaseSpeed": 40,
         "NosDecreaseSpeed": 25, "nosParticles": ref(name + "/NosParticles")},
        {"type": "ParachuteHandle", "parachuteAnim": ref(name + "/Parachute")},
        {"type": "PlayerDead"},
    ]
    if air_time:
        comps.append({"type": "AirTime"})
    if extra:
        comps.extend(extra)
    fx_comps, fx_child = effects_content.car_parts(H, name)
    comps.extend(fx_comps)
    children = [
        obj("CoinEffect", pos=[0, 1.0, 0], comps=[particles(GOLD, [1, 1, 0.6, 0], rate=0, burst=24, lifetime=0.6,
                                                              speed=5, looping=False, spread=180, duration=0.6)]),
        obj("Body", pos=[0, body_y, 0], comps=[model(body_model)], children=rider_copy("", False)),
        obj("DestroyedBody", pos=[0, body_y, 0], active=False, comps=[model(body_model, color=[0.35, 0.3, 0.28])],
            children=rider_copy("Wreck", True) + [
                obj("Fire", pos=[0, 1.2, 0], comps=[particles([1, 0.55, 0.1], [0.3, 0.05, 0, 0], rate=60, lifetime=1.0,
                                                              speed=3, play=True, spread=25, gravity=-2, size=(1.2, 0.3))]),
                obj("Smoke", pos=[0, 2.0, 0], comps=[particles([0.2, 0.2, 0.2], [0.05, 0.05, 0.05, 0], rate=25,
                                                               lifetime=2.0, speed=2, play=True, spread=20, gravity=-1,
                                                               size=(1.0, 2.5))])]),
        obj("NosParticles", pos=[0, body_y + 0.5, -cl / 2], children=[
            obj("ExhaustL", pos=[-0.35, 0, 0], rot=[0, 180, 0], comps=[effects_content.nitro_flame(-0.35)]),
            obj("ExhaustR", pos=[0.35, 0, 0], rot=[0, 180, 0], comps=[effects_content.nitro_flame(0.35)])]),
        obj("Parachute", pos=[0, 2.6, -cl / 2 - 1.5], active=False, children=[
            obj("Canopy", pos=[0, 2.2, -1.5], comps=[mesh("sphere", [4.5, 2.2, 4.5], color=[1, 0.3, 0.2])]),
            obj("Lines", pos=[0, 0.9, -0.8], rot=[-35, 0, 0], comps=[mesh("box", [0.05, 2.4, 0.05], color=WHITE)])]),
        fx_child,
    ]
    write(path, obj(name, tag="Player", comps=comps, children=children))


def write_vehicles():
    for v in vehicle_roster.VEHICLES:
        vehicle(v)


VEHICLES = [vehicle_roster.template_path(v) for v in vehicle_roster.VEHICLES]

# ---------------------------------------------------------------- scenery


def write_cities():
    # Each city is one scenery model: its blocks stand in a row along the
    # level, 40 m below the road (the art generator lays them out).
    write("templates/props/city_destruction", obj("DestructionCity", comps=[model("scenery/city_destruction.glb")]))
    write("templates/props/city_megaramp", obj("MegaRampCity", comps=[model("scenery/city_megaramp.glb")]))


def write_finale():
    """The mega-ramp finale: the vehicle is put at the top of a giant striped
    drop, released, and the level is won while it races down under a circling
    camera."""
    drop_l, drop_h = 90, 42
    parts = [
        obj("Tower", pos=[0, drop_h / 2 - 0.5, -8], comps=[box([16, drop_h, 16]), mesh("box", [16, drop_h, 16], color=[0.2, 0.22, 0.3])]),
        obj("Drop", pos=[0, 0, drop_l / 2], rot=[0, 180, 0], comps=[
            {"type": "MeshCollider", "convex": True, "vertices": wedge_hull(16, drop_h, drop_l)},
            ramp([16, drop_h, drop_l])]),
        obj("Runout", pos=[0, -0.5, drop_l + 150], comps=[box([40, 1, 300]), mesh("box", [40, 1, 300], texture="road", scale_uv=[0.05, 0.05])]),
        obj("Set", pos=[0, 0, drop_l + 260], comps=[model("props/finale.glb")]),
        obj("PlayerPoint", pos=[0, drop_h + 1.0, -2]),
        obj("FinaleCamera", tag="CamAnim", pos=[26, drop_h + 14, -30], rot=[18, -35, 0], comps=[
            {"type": "Camera", "depth": 0, "fieldOfView": 62, "farClip": 1500},
            {"type": "Animator", "startClip": "Sweep", "clips": [{"name": "Sweep", "curves": {
                "position.x": [[0, 26], [3, -24], [6, -30]],
                "position.y": [[0, drop_h + 14], [3, 24], [6, 10]],
                "position.z": [[0, -30], [3, 60], [6, 160]],
                "euler.y": [[0, -35], [3, 20], [6, 0]],
                "euler.x": [[0, 18], [6, 8]]}}]}]),
        obj("Confetti", pos=[0, 12, drop_l + 40], comps=[particles([1, 0.3, 0.6], [0.3, 0.6, 1, 0], rate=120, lifetime=2.5,
                                                                   speed=9, play=True, spread=60, gravity=4, size=(0.6, 0.3)),
                                                         # The celebration stops after a while.
                                                         {"type": "DisableAfterTime", "waitTime": 8}]),
    ]
    write("templates/props/megaramp_finale", obj("MegaRampFinale", comps=[
        {"type": "FinishpointMegaRamp", "pointToInstantiatePlayer": ref("MegaRampFinale/PlayerPoint")}],
        children=parts))


# ---------------------------------------------------------------- environments

# Sky, fog, sun, ground and scenery of each environment: environment_look.py.
ENV_LOOK = environment_look.LOOK


def sky_light(look):
    return environment_look.sky_light(H, look)


def air_plane(env_name, name, y, z, period, start, colour):
    """A small propeller plane crossing the sky along +x (it flies out of
    sight in the fog and starts over): a fuselage, wings and a tail, and a
    propeller that AirPlane shows blurred and spinning while its engine runs."""
    path = env_name + "/" + name
    span = 1400
    speed = span / period
    # It starts `start` of the way across and jumps back to the far side,
    # deep in the fog, when it reaches the end.
    x0 = -span / 2 + start * span
    t1 = (span / 2 - x0) / speed
    fly = {"type": "Animator", "startClip": "Fly", "clips": [{"name": "Fly", "loop": True, "curves": {
        "position.x": r([[0, x0, speed, speed], [t1, span / 2, speed, speed], [t1 + 0.01, -span / 2, speed, speed],
                         [period, x0, speed, speed]])}}]}
    # The plane's nose is +x: the propeller turns about its own x axis.
    return obj(name, pos=[x0, y, z], comps=[
        fly, {"type": "AirPlane", "prop": ref(path + "/Prop"), "propBlured": ref(path + "/PropBlur"), "engenOn": True}],
        children=[
            obj("Fuselage", comps=[mesh("box", [9, 1.6, 1.6], color=colour)]),
            obj("Cockpit", pos=[1.2, 0.9, 0], comps=[mesh("box", [2.2, 0.7, 1.2], color=[0.55, 0.75, 0.95])]),
            obj("Wing", pos=[0.6, 0.1, 0], comps=[mesh("box", [2.2, 0.25, 14], color=WHITE)]),
            obj("Tail", pos=[-4.1, 0.4, 0], comps=[mesh("box", [1.4, 0.2, 5], color=WHITE)]),
            obj("Fin", pos=[-4.1, 1.4, 0], comps=[mesh("box", [1.4, 2, 0.2], color=colour)]),
            obj("Prop", pos=[4.7, 0, 0], comps=[mesh("box", [0.15, 3.4, 0.35], color=DARK)]),
            obj("PropBlur", pos=[4.7, 0, 0], active=False, children=[
                obj("Disc", rot=[0, 0, 90], comps=[mesh("cylinder", [3.4, 0.05, 3.4], color=[0.2, 0.2, 0.22, 0.35],
                                                        blend=1, double=True)])])])


def ad_billboards():
    """Six billboards along the Destruction courses, left and right of the road
    in turn, that AdsController paints with a custom native ad of the house
    network; "Ground" holds the ad's main text at the start. Visual only: no
    colliders."""
    boards = []
    for i in range(1, 7):
        side = -1 if i % 2 else 1
        z = 40 + 100 * (i - 1)
        # Just outside the barrier, high over it, turned towards the oncoming car.
        boards.append(obj("Billboard%dPost" % i, pos=[side * 10.5, 0, z], comps=[
            mesh("box", [0.4, 6.5, 0.4], color=[0.3, 0.3, 0.34])]))
        boards.append(obj("Billboard%d" % i, pos=[side * 10.5, 8, z], rot=[0, 35 * side, 0], comps=[
            mesh("box", [8, 4, 0.3], color=[1, 1, 1], lit=False)]))
    return [obj("AdBoards", comps=[{"type": "AdsController"}], children=boards + [obj("Ground", pos=[0, 0, 0])])]


def write_environments():
    for e in range(4):
        look = ENV_LOOK[e]
        extra = environment_look.scenery(H, e)
        ground = environment_look.far_ground(H, look)
        if e == 2:
            # Sky Track: planes cross the sky.
            extra += [air_plane(look["name"], "AirPlane1", 90, 300, 38, 0.4, RED),
                      air_plane(look["name"], "AirPlane2", 115, 700, 52, 0.3, YELLOW)]
        if e == 0:
            extra += ad_billboards()
        grounds = [obj("FarGround", pos=[0, look["ground_y"], 600], comps=[ground])] if ground else []
        write("templates/environments/env%d" % e, obj(look["name"], children=sky_light(look) + grounds + extra))
    # Environment 4: the open world of free ride.
    look = ENV_LOOK[4]
    world = free_ride.world(H, use, sky_light, look, wedge_hull,
                            environment_look.far_ground(H, look, 2 * free_ride.HALF + 400))
    world["children"] += environment_look.scenery(H, 4)
    write("templates/environments/env4", world)


ENVIRONMENTS = ["templates/environments/env%d" % e for e in range(5)]

# ---------------------------------------------------------------- levels


# ---------------------------------------------------------------- the scene

def rect(amin, amax, pos, size, pivot=None):
    c = {"type": "UiRect", "anchorMin": amin, "anchorMax": amax, "position": pos, "size": size}
    if pivot is not None:
        c["pivot"] = pivot
    return c


def label(name, t, amin, amax, pos, size, fsize=28, color=WHITE, align="MiddleCenter", bold=False, active=None):
    return obj(name, active=active, comps=[rect(amin, amax, pos, size), text(t, fsize, color, align, bold)])


def button(name, caption, pos, size, calls, color=BUTTON, amin=(0.5, 0.5), amax=(0.5, 0.5), fsize=30):
    return obj(name, comps=[rect(list(amin), list(amax), pos, size), image(color),
                            {"type": "Button", "onClick": calls}], children=[
        obj("Caption", comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]), text(caption, fsize, DARK, bold=True)])])


def panel(name, title, children, size=(640, 460), active=False, comps=None):
    return obj(name, active=active, comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]), image([0, 0, 0, 0.45])] + (comps or []),
               children=[obj("Card", comps=[rect([0.5, 0.5], [0.5, 0.5], [0, 0], list(size)), image(PANEL)], children=[
                   label("Title", title, [0.5, 1], [0.5, 1], [0, -50], [600, 70], fsize=44, color=YELLOW, bold=True)
               ] + children)])


# A translucent dark plate behind a HUD readout; it lets the pointer through.
HUD_PLATE = [0, 0, 0, 0.5]
# The ad banner (320 x 50) sits at the top centre: the air-time readout goes below it.
BANNER_H = 50
COIN_GAP = 12  # px between the coin counter's last digit and the coin icon
COIN_PICTURE = "ui/coin.png"  # a round gold coin (tools/gen_ui_pictures.py)
# The countdown's digits stand this far above the screen's centre: over the
# car of the chase view, not on it.
COUNTDOWN_Y = 175


def plate(name, anchor, pos, size):
    return obj(name, comps=[rect(list(anchor), list(anchor), pos, size), image(HUD_PLATE, raycastTarget=False)])


def back_action(calls):
    """Escape runs `calls`; the UI runs the last active BackAction in tree
    order, so a panel shown over the road takes Escape from the road's one."""
    return {"type": "BackAction", "onBack": calls}


GC = "GameManager"
NOS_BUTTON = "Canvas/HUD/NosButton"
NITRO_KEY = 110  # the touch-input key the vehicles' nitro reads (the N key)
HINT_SECONDS = 8  # the first level's control hints stay this long after "Go"


def gc_call(op):
    return [call(GC, "GameController", op)]


# Reward ids of the rewarded videos the play scene offers.
LEVEL_SKIP, REVIVE, LEVEL_REWARD_AGAIN = 2, 3, 4


def ad_call(op, arg=None):
    """A call of the play scene's ad call point (AdCaller on the game manager)."""
    return [call(GC, "AdCaller", op, arg)]


# The level's opening shots. A traveller carrying lookAtPlayer and
# LoookAtCar glides at INTRO_SPEED through three "CamAnim" zones to the
# "Boss" object, far from every course; each zone switches to the next shot
# of the vehicle and the third hands over to the follow camera of driving
# (VCC, which keeps following underneath, drawn over by the shots). The
# countdown shows "Go" 3.89 s after the first frame; the traveller reaches
# "Boss" (and the driving canvas comes back) at about 3.5 s.
INTRO_RIG = [2000, 0, 0]
INTRO_SPEED = 10
INTRO_ZONES = [12, 23.5, 34.5]  # contact about 1 m earlier: 1.1 s, 2.25 s, 3.35 s
INTRO_BOSS = 36
SHOT_DEPTH = 0.5  # over the main camera, under the progress camera


def intro_shots():
    rig = "IntroRig"
    shot = lambda fov: {"type": "Camera", "depth": SHOT_DEPTH, "fieldOfView": fov, "farClip": 1500}
    # 1: from high up ahead the camera settles in front of the vehicle, looking back at it.
    shot1 = obj("IntroShot1", pos=[40, 45, 90], comps=[
        shot(55), {"type": "CameraFollow", "camTransform": ref("IntroShot1"), "Offset": [4, 3.2, 9.5], "SmoothTime": 0.45}])
    # 2: a low chase shot from behind on the left, easing in.
    shot2 = obj("IntroShot2", pos=[-14, 4, 14], comps=[
        shot(50), {"type": "CameraFollowObject", "followDistance": 6.5, "followHeight": 1.4, "smoothedFollow": True,
                   "smoothSpeed": 3, "useFixedLookDirection": True, "fixedLookDirection": [0.6, 0, 1]}])
    # 3: an orbit that ends behind the vehicle, where the driving camera takes over.
    shot3 = obj("IntroShot3", rot=[12, 285, 0], comps=[
        shot(55), {"type": "CameraClass", "distance": 9, "rotatespeed": 1.2}])
    travel = INTRO_BOSS + 10
    dolly = obj("Traveller", comps=[
        # A solid ball on a kinematic body: the zones are the triggers it passes.
        {"type": "RigidBody", "isKinematic": True, "useGravity": False, "mass": 1},
        sphere(0.5),
        {"type": "Animator", "startClip": "Travel", "clips": [{"name": "Travel", "curves": {
            "position.z": [[0, 0, INTRO_SPEED, INTRO_SPEED], [travel / INTRO_SPEED, travel, INTRO_SPEED, INTRO_SPEED]]}}]},
        {"type": "lookAtPlayer", "cam_1": ref("IntroShot1"), "cam_2": ref("IntroShot2"), "cam_3": ref("IntroShot3")},
        {"type": "LoookAtCar"}])
    zones = [obj("CamAnim%d" % (i + 1), tag="CamAnim", pos=[0, 0, z], comps=[box([4, 4, 1], trigger=True)])
             for i, z in enumerate(INTRO_ZONES)]
    boss = obj("Boss", tag="Boss", pos=[0, 0, INTRO_BOSS], comps=[box([4, 4, 1], trigger=True)])
    return [shot1, shot2, shot3, obj(rig, pos=INTRO_RIG, children=[dolly] + zones + [boss])]


def write_scene():
    hud = "HUD"
    hearts = [obj("Heart%d" % i, comps=[rect([0, 1], [0, 1], [50 + 60 * (i - 1), -44], [48, 48]), image(RED)], children=[
        obj("Glyph", comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]), text("\u2665", 40, WHITE)])]) for i in (1, 2, 3)]
    countdown = obj("CountDown", comps=[rect([0, 0], [1, 1], [0, 0], [0, 0])], children=[
        # High on the screen, above the car of the chase view, and large.
        label(n, t, [0.5, 0.5], [0.5, 0.5], [0, COUNTDOWN_Y], [700, 260], fsize=220, color=c, bold=True, active=False)
        for n, t, c in (("Three", "3", YELLOW), ("Two", "2", YELLOW), ("One", "1", YELLOW), ("Go", "GO!", [0.3, 1, 0.4]))])
    # The gauge sits right above the nitro button, clear of the driving controls.
    nos_bar = obj("NosBar", comps=[rect([1, 0], [1, 0], [-110, 232], [200, 30]), image([0, 0, 0, 0.55])], children=[
        obj("Gauge", comps=[rect([0, 0], [1, 1], [0, 0], [-8, -8]),
                            image(CYAN, fillMethod="Horizontal", fillOrigin=0), {"type": "HealthBarScript", "maxHealth": 100}]),
        plate("CaptionPlate", [0.5, 1], [0, 18], [110, 30]),
        label("Caption", "NITRO", [0.5, 1], [0.5, 1], [0, 18], [200, 30], fsize=22, color=CYAN, bold=True)])
    # The counter's text ends COIN_GAP px short of the icon's left edge, so
    # even its widest digit stays clear of the icon. The plates behind the
    # coin and air-time readouts keep them legible over bright scenery.
    coin_icon_x, coin_icon_w = -110, 40
    coin_counter_w = 200
    coin_counter_x = coin_icon_x - coin_icon_w / 2 - COIN_GAP - coin_counter_w / 2
    hud_children = hearts + [
        plate("CoinPlate", [1, 1], [-209, -44], [242, 60]),
        label("CoinCounter", "0", [1, 1], [1, 1], [coin_counter_x, -44], [coin_counter_w, 56], fsize=40, color=GOLD,
              align="MiddleRight", bold=True),
        obj("CoinIcon", comps=[rect([1, 1], [1, 1], [coin_icon_x, -44], [coin_icon_w, coin_icon_w]),
                               image(WHITE, sprite=COIN_PICTURE, preserveAspect=True, raycastTarget=False)]),
        # The one air-time readout, top centre below the banner, shown while
        # airborne: this jump large, the level's total under it (its text is
        # the level's air time that the reward reads, so it stays a number).
        # The caption ends 6 px left of the centre and the total starts 6 px
        # right of it, so a long total never runs over the caption.
        obj("AirIndicator", active=False, comps=[rect([0.5, 1], [0.5, 1], [0, -70 - BANNER_H], [260, 120]),
                                                 image([0.1, 0.5, 1, 0.6], raycastTarget=False)], children=[
            label("Caption", "AIR TIME", [0.5, 1], [0.5, 1], [0, -16], [240, 26], fsize=18, color=[0.85, 0.93, 1], bold=True),
            label("AirJump", "0", [0.5, 0.5], [0.5, 0.5], [0, 6], [240, 54], fsize=44, color=WHITE, bold=True),
            label("TotalCaption", "LEVEL", [0.5, 0], [0.5, 0], [-56, 18], [100, 28], fsize=18, color=[0.85, 0.93, 1],
                  align="MiddleRight", bold=True),
            label("AirTimeTotal", "0", [0.5, 0], [0.5, 0], [66, 18], [120, 28], fsize=22, color=GOLD, align="MiddleLeft",
                  bold=True)]),
        # The speedometer, bottom centre between the steering and the pedals.
        obj("Speedometer", comps=[rect([0.5, 0], [0.5, 0], [0, 58], [190, 92]), image(HUD_PLATE, raycastTarget=False),
                                  {"type": "Speedometer", "speedText": ref("Canvas/HUD/Speedometer/Value")}], children=[
            label("Value", "0", [0.5, 0.5], [0.5, 0.5], [0, 10], [180, 60], fsize=52, color=WHITE, bold=True),
            label("Unit", "KM/H", [0.5, 0], [0.5, 0], [0, 16], [180, 24], fsize=18, color=[0.8, 0.9, 1], bold=True)]),
        obj("PauseButton", comps=[rect([1, 1], [1, 1], [-44, -44], [64, 64]), image([1, 1, 1, 0.85]),
                                  {"type": "Button", "onClick": gc_call("PauseButtonPressed")}], children=[
            obj("Caption", comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]), text("II", 32, DARK, bold=True)])]),
        nos_bar,
        # Held: presses the nitro key of the touch-input layer (the vehicle's boost reads it) and
        # drives the gauge-free boost of its own NosHandler.
        # The button is its Face: hidden for keyboard and gamepad players, whose
        # nitro key works the same NosHandler.
        obj("NosButton", comps=[rect([1, 0], [1, 0], [-110, 120], [150, 150]), {"type": "NosHandler", "key": NITRO_KEY}],
            children=[obj("Face", comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]), image([0.2, 0.7, 1, 0.9]),
                                         {"type": "Button", "touchKey": NITRO_KEY,
                                          "onPress": [call(ref(NOS_BUTTON), "NosHandler", "pointerDown")],
                                          "onRelease": [call(ref(NOS_BUTTON), "NosHandler", "pointerUp")]}], children=[
                obj("Caption", comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]), text("NOS", 40, WHITE, bold=True)])])]),
        # The keys and the gamepad, on the first level until a few seconds after "Go".
        # Above the touch buttons' row (so both show at once) and below the car.
        # The pause panel has hints of its own: these go for good when it opens.
        obj("ControlHints", comps=[rect([0.5, 0], [0.5, 0], [0, 215], [980, 116]), image(HUD_PLATE, raycastTarget=False),
                                   {"type": "ControlHints", "keysText": ref("Canvas/HUD/ControlHints/Keys"),
                                    "padText": ref("Canvas/HUD/ControlHints/Pad"), "firstLevelOnly": True,
                                    "showFor": HINT_SECONDS, "hideWhenPaused": True}], children=[
            label("Keys", "", [0.5, 1], [0.5, 1], [0, -36], [960, 60], fsize=20, bold=True),
            label("Pad", "", [0.5, 0], [0.5, 0], [0, 22], [960, 30], fsize=18, color=[0.8, 0.9, 1])]),
        countdown,
    ]

    pause_hints = {"type": "ControlHints", "keysText": ref("Canvas/PausePanel/Card/Keys"),
                   "padText": ref("Canvas/PausePanel/Card/Pad")}
    pause = panel("PausePanel", "PAUSED", comps=[back_action(gc_call("ResumeButtonPressed")), pause_hints], children=[
        button("Resume", "RESUME", [0, 110], [360, 80], gc_call("ResumeButtonPressed")),
        button("Restart", "RESTART", [0, 10], [360, 80], gc_call("RestartButtonPressed"), color=BUTTON_ALT),
        button("MainMenu", "MAIN MENU", [0, -90], [360, 80], gc_call("MainMenuButtonPressed"), color=BUTTON_ALT),
        label("Keys", "", [0.5, 0.5], [0.5, 0.5], [0, -180], [800, 56], fsize=20, bold=True),
        label("Pad", "", [0.5, 0.5], [0.5, 0.5], [0, -236], [800, 50], fsize=18, color=[0.8, 0.9, 1])],
        size=(860, 600))

    def reward_row(name, caption, y):
        return obj(name + "Row", comps=[rect([0.5, 0.5], [0.5, 0.5], [0, y], [520, 44])], children=[
            label("Caption", caption, [0, 0.5], [0, 0.5], [130, 0], [260, 44], fsize=28, align="MiddleLeft"),
            label(name, "0", [1, 0.5], [1, 0.5], [-110, 0], [220, 44], fsize=30, color=GOLD, align="MiddleRight",
                  bold=True)])
    win_path = "Canvas/LevelWinPanel/Card"

    def star_slot(i):
        # A dim star with the lit one over it, shown when the run won it.
        return obj("Star%d" % i, comps=[rect([0.5, 1], [0.5, 1], [-76 + 76 * (i - 1), -118], [72, 72])], children=[
            label("Dim", "\u2605", [0, 0], [1, 1], [0, 0], [0, 0], fsize=64, color=[0.3, 0.34, 0.45, 1]),
            label("Lit", "\u2605", [0, 0], [1, 1], [0, 0], [0, 0], fsize=64, color=YELLOW, active=False)])
    records = {"type": "LevelRecordsPanel", "stars": [ref(win_path + "/Star%d/Lit" % i) for i in (1, 2, 3)],
               "timeText": ref(win_path + "/RunTime"), "airText": ref(win_path + "/RunAir"),
               "targetsText": ref(win_path + "/Targets"), "newRecord": ref(win_path + "/NewRecord")}
    win = panel("LevelWinPanel", "LEVEL COMPLETE", [
        star_slot(1), star_slot(2), star_slot(3),
        obj("NewRecord", active=False, comps=[rect([1, 1], [1, 1], [-112, -118], [180, 44]), image(RED)], children=[
            label("Caption", "NEW RECORD", [0, 0], [1, 1], [0, 0], [0, 0], fsize=22, color=WHITE, bold=True)]),
        label("RunTime", "", [0.5, 1], [0.5, 1], [0, -172], [620, 32], fsize=24, bold=True),
        label("RunAir", "", [0.5, 1], [0.5, 1], [0, -204], [620, 30], fsize=22, color=[0.85, 0.93, 1]),
        label("Targets", "", [0.5, 1], [0.5, 1], [0, -234], [620, 28], fsize=18, color=[0.75, 0.8, 0.9]),
        reward_row("Kills", "Coins & kills", 50),
        reward_row("LevelReward", "Level reward", 8),
        reward_row("AirReward", "Air time", -34),
        reward_row("Total", "Total", -80),
        obj("Buttons", comps=[rect([0.5, 0], [0.5, 0], [0, 70], [600, 90])], children=[
            # The double-reward video (reward id 4) pays the total once more;
            # TwoX shows the doubled total the handler writes.
            obj("Double", comps=[rect([0.5, 0.5], [0.5, 0.5], [0, 92], [460, 62]), image([0.22, 0.78, 0.3]),
                                 {"type": "Button", "onClick": ad_call("ShowRewardedAdWithNo", LEVEL_REWARD_AGAIN)}],
                children=[label("Caption", "VIDEO: DOUBLE TO", [0, 0.5], [0, 0.5], [140, 0], [260, 50], fsize=24,
                                bold=True),
                          label("TwoX", "0", [1, 0.5], [1, 0.5], [-90, 0], [160, 50], fsize=30, color=YELLOW,
                                bold=True)]),
            button("Next", "NEXT", [200, 0], [180, 76], gc_call("NextButtonPressed")),
            button("Restart", "RETRY", [0, 0], [180, 76], gc_call("RestartButtonPressed"), color=BUTTON_ALT),
            button("MainMenu", "MENU", [-200, 0], [180, 76], gc_call("MainMenuButtonPressed"), color=BUTTON_ALT)])],
        # Escape waits for the counter and the panel's own buttons.
        size=(680, 680), comps=[back_action([]), {"type": "ResultInterstitial"}, records, {"type": "LevelWinHandler",
                                 "killsRewardText": ref(win_path + "/KillsRow/Kills"),
                                 "levelCompleteRewardText": ref(win_path + "/LevelRewardRow/LevelReward"),
                                 "AirTimeText": ref(win_path + "/AirRewardRow/AirReward"),
                                 "totalRewardText": ref(win_path + "/TotalRow/Total"),
                                 "twoXRewardText": ref(win_path + "/Buttons/Double/TwoX"),
                                 "buttonsToDisable": [ref(win_path + "/Buttons")]}])
    # Beside the card: the studio's other games, the list on the right and the
    # rotating strip on the left.
    win["children"] += [promotion_ui.rich_panel(H, "Canvas/LevelWinPanel/PromoList", (1, 0.5), [-146, 0],
                                                 title="MORE GAMES", width=284),
                        promotion_ui.small_panel(H, "Canvas/LevelWinPanel/PromoStrip", (0, 0.5), [105, 0])]
    # The failed panel and the respawn offer take Escape and do nothing with
    # it: the road behind them must not pause, the player picks a button.
    # Each showing offers the ad or the promotion interstitial in turn; the skip video (reward id 2) opens the next level.
    fail = panel("LevelFailPanel", "LEVEL FAILED", comps=[back_action([]), {"type": "ResultInterstitial"}], children=[
        label("Message", "Out of hearts!", [0.5, 0.5], [0.5, 0.5], [0, 100], [500, 50], fsize=30),
        button("Restart", "RETRY", [0, 20], [360, 76], gc_call("RestartButtonPressed")),
        button("SkipLevel", "SKIP LEVEL (VIDEO)", [0, -70], [360, 76], ad_call("ShowRewardedAdWithNo", LEVEL_SKIP),
               fsize=26),
        button("MainMenu", "MAIN MENU", [0, -160], [360, 76], gc_call("MainMenuButtonPressed"), color=BUTTON_ALT)],
        size=(640, 520))
    # The revive video: reward id 3 puts the car back at its checkpoint with three hearts.
    respawn = panel("RespawnPanel", "CONTINUE?", comps=[back_action([])], children=[
        label("Countdown", "3", [0.5, 0.5], [0.5, 0.5], [0, 70], [300, 120], fsize=100, color=YELLOW, bold=True),
        label("Hint", "Watch a video to get your hearts back", [0.5, 0.5], [0.5, 0.5], [0, -20], [600, 40],
              fsize=24),
        button("WatchVideo", "WATCH VIDEO", [-165, -130], [300, 76], ad_call("ShowRewardedAdWithNo", REVIVE)),
        button("GiveUp", "MAIN MENU", [165, -130], [300, 76], gc_call("MainMenuButtonPressed"), color=BUTTON_ALT)],
        size=(700, 460))
    # The rating panel after a win of the fourth level: five star buttons,
    # each lighting its "Lit" star; rate and later show once a star is
    # chosen; the thank-you covers the card until the panel closes.
    rate_path = "Canvas/RateUsPanel"

    def rate_call(op, arg=None):
        return [call(rate_path, "RateUsPannelHandler", op, arg)]

    def star(i):
        b = obj("Star%d" % i, comps=[rect([0.5, 0.5], [0.5, 0.5], [-160 + 80 * (i - 1), 40], [76, 76]),
                                     image([0, 0, 0, 0]), {"type": "Button", "onClick": rate_call("StarClicked", i)}],
                children=[label("Dim", "\u2605", [0, 0], [1, 1], [0, 0], [0, 0], fsize=64, color=[0.3, 0.34, 0.45, 1]),
                          label("Lit", "\u2605", [0, 0], [1, 1], [0, 0], [0, 0], fsize=64, color=YELLOW, active=False)])
        return b

    def hidden(o):
        o["active"] = False
        return o

    thanks = obj("Thanks", active=False, comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]), image(PANEL, raycastTarget=True)],
                 children=[label("Title", "THANK YOU!", [0.5, 0.5], [0.5, 0.5], [0, 30], [540, 80], fsize=52,
                                 color=YELLOW, bold=True),
                           label("Body", "Your rating keeps us building ramps.", [0.5, 0.5], [0.5, 0.5], [0, -40],
                                 [540, 40], fsize=26)])
    rate_handler = {"type": "RateUsPannelHandler",
                    "stars": [ref(rate_path + "/Card/Star%d/Lit" % i) for i in range(1, 6)],
                    "rateUsButton": ref(rate_path + "/Card/Rate"), "notNowButton": ref(rate_path + "/Card/Later"),
                    "thanksToRateUsWindow": ref(rate_path + "/Card/Thanks")}
    rate = panel("RateUsPanel", "ENJOYING STUNTLINE?", comps=[rate_handler, back_action(rate_call("NotNowButtonClicked"))],
                 children=[star(i) for i in range(1, 6)] + [
        label("Message", "Tap the stars to rate the game", [0.5, 0.5], [0.5, 0.5], [0, -30], [560, 40], fsize=24),
        hidden(button("Later", "LATER", [-130, -110], [220, 76], rate_call("NotNowButtonClicked"), color=BUTTON_ALT)),
        hidden(button("Rate", "RATE", [130, -110], [220, 76], rate_call("RateUsButtonClicked"))),
        thanks], size=(640, 420))
    loading = obj("LoadingPanel", active=False, comps=[
        rect([0, 0], [1, 1], [0, 0], [0, 0]), image([0.05, 0.06, 0.1, 1]), back_action([]),
        {"type": "SceneLoader", "sceneName_s": "GamePlay", "loadingBar_I": ref("Canvas/LoadingPanel/Bar/Fill"),
         "loadingValue_T": ref("Canvas/LoadingPanel/Value")}], children=[
        label("Title", "LOADING", [0.5, 0.5], [0.5, 0.5], [0, 80], [600, 80], fsize=56, color=YELLOW, bold=True),
        obj("Bar", comps=[rect([0.5, 0.5], [0.5, 0.5], [0, -10], [700, 30]), image([0.2, 0.2, 0.25, 1])], children=[
            obj("Fill", comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]), image(BUTTON, fillMethod="Horizontal")])]),
        label("Value", "0%", [0.5, 0.5], [0.5, 0.5], [0, -60], [300, 40], fsize=28)])

    canvas = obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "sortOrder": 1}],
                 children=[obj(hud, comps=[rect([0, 0], [1, 1], [0, 0], [0, 0])], children=hud_children),
                           pause, win, fail, respawn, rate, loading,
                           # The promotion of another game of the studio, over everything.
                           promotion_ui.promo_interstitial(H, "Canvas/Promo")])

    controls = "DrivingCanvas/Controls"

    def drive_button(name, caption, pos, amin, size=(130, 130), fsize=44):
        # Held down: the control's Down operation on press, its Up on release.
        hold = {"type": "Button", "onPress": [call(ref(controls), "DrivingControls", name + "Down")],
                "onRelease": [call(ref(controls), "DrivingControls", name + "Up")]}
        return obj(name, comps=[rect(amin, amin, pos, list(size)), image([1, 1, 1, 0.35]), hold],
                   children=[obj("Caption", comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]), text(caption, fsize, WHITE, bold=True)])])
    driving = obj("DrivingCanvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "sortOrder": 0}], children=[
        # Escape pauses only while the driving controls are shown: not during the
        # countdown, and not once a panel has taken the road's controls away.
        # The buttons are its Pad, hidden for keyboard and gamepad players.
        obj("Controls", comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]), {"type": "DrivingControls"},
                               back_action(gc_call("PauseButtonPressed"))], children=[
            obj("Pad", comps=[rect([0, 0], [1, 1], [0, 0], [0, 0])], children=[
                drive_button("Left", "<", [90, 90], [0, 0]),
                drive_button("Right", ">", [240, 90], [0, 0]),
                # Along the bottom, left of the nitro button: brake, then gas nearest the thumb.
                drive_button("Brake", "BRAKE", [-465, 90], [1, 0], size=(150, 130), fsize=32),
                drive_button("Gas", "GAS", [-300, 90], [1, 0], size=(150, 130), fsize=32)])])])

    start_area = obj("StartArea", active=False, children=[
        obj("Banner", pos=[0, 0, 14], comps=[model("props/finish_gate.glb", color=[0.3, 0.8, 1])]),
        obj("Label", pos=[0, 8.6, 13.4], rot=[0, 180, 0], comps=[
            {"type": "Text3D", "text": "START", "fontSize": 64, "characterSize": 0.06, "anchor": 4, "color": r(WHITE)}, {"type": "ZoneLabel"}])])

    objects = [
        obj("Main Camera", tag="MainCamera", pos=[0, 4, -8], comps=[
            {"type": "Camera", "depth": 0, "fieldOfView": 60, "farClip": 1500},
            {"type": "FollowCamera", "targetTag": "Player", "followHeight": 2.8, "followDistance": 7, "damping": 4,
             "lookHeight": 1},
            {"type": "ChaseCameraView", "targetTag": "Player"}] + effects_content.main_camera_parts(), children=[
            obj("SpeedLines", pos=[0, 0, 12], comps=[effects_content.speed_lines()])]),
        *intro_shots(),
        obj("ProgressCamera", pos=[0, 120, 0], rot=[90, 0, 0], comps=[
            {"type": "Camera", "depth": 1, "fieldOfView": 50, "farClip": 600, "clearMode": 1,
             "clearColor": [0.1, 0.14, 0.22, 1], "viewportPosition": [0.015, 0.56], "viewportSize": [0.17, 0.26]},
            {"type": "FollowCamera", "targetTag": "Player", "followHeight": 110, "followDistance": 1, "damping": 6,
             "lookHeight": 0}]),
        obj("Sound", comps=[{"type": "SoundPlayer", "keepAcrossLoads": True, "sounds": [{"asset": "sounds/menus"}, {"asset": "sounds/play"}]}]),
        obj("DataContainer", comps=[{"type": "Data_Container"}]),
        # The cross-promotion feed the level-complete panels copy from (its icon slots stay hidden).
        promotion_ui.feed(H, "PromoFeed"),
        # The screen comes up from black.
        obj("ScreenFade", comps=[{"type": "FadeCamera"}]),
        obj(GC, comps=[
            {"type": "SceneObjectsContainer", "templatesContainer": {"asset": "data/templates"},
             "VCC": ref("Main Camera"), "destructionCity": tpl("templates/props/city_destruction"),
             "megaRampCity": tpl("templates/props/city_megaramp"), "megaRampFinalShowDown": tpl("templates/props/megaramp_finale"),
             "megaRampFinalShowDownPoint": ref("MegaRampFinalePoint"), "startPointForMegaAndDestruction": ref("StartArea"),
             "countDown": ref("Canvas/HUD/CountDown"), "one": ref("Canvas/HUD/CountDown/One"),
             "two": ref("Canvas/HUD/CountDown/Two"), "three": ref("Canvas/HUD/CountDown/Three"),
             "go": ref("Canvas/HUD/CountDown/Go")},
            {"type": "UiObjectsContainer", "gameProgressionHud_Camera": ref("ProgressCamera"),
             "pausePanel": ref("Canvas/PausePanel"), "levelWinPanel": ref("Canvas/LevelWinPanel"),
             "levelFailPanel": ref("Canvas/LevelFailPanel"), "respawnPanel": ref("Canvas/RespawnPanel"),
             "rateusPanel": ref("Canvas/RateUsPanel"), "loadingPanel": ref("Canvas/LoadingPanel"),
             "drivingCanvas": ref("DrivingCanvas"), "nosButton": ref("Canvas/HUD/NosButton")},
            {"type": "GameStateHandler"},
            {"type": "AdCaller"},
            {"type": "TouchButtonsSwitch", "touchButtons": [ref("DrivingCanvas/Controls/Pad"),
                                                            ref("Canvas/HUD/NosButton/Face")]},
            {"type": "GameController", "coinCounter": ref("Canvas/HUD/CoinCounter"), "nosBar": ref("Canvas/HUD/NosBar"),
             "heart_1": ref("Canvas/HUD/Heart1"), "heart_2": ref("Canvas/HUD/Heart2"), "heart_3": ref("Canvas/HUD/Heart3"),
             "startText": ref("Canvas/RespawnPanel/Card/Countdown"), "TimeInAir": ref("Canvas/HUD/AirIndicator/AirTimeTotal"),
             "drivingControls": ref("DrivingCanvas/Controls"), "airTextAnimation": ref("Canvas/HUD/AirIndicator/AirJump"),
             "airImageAnimation": ref("Canvas/HUD/AirIndicator")}]),
        start_area,
        obj("MegaRampFinalePoint", pos=[0, 0, -2000]),
        driving,
        canvas,
    ]
    write("scenes/GamePlay", {"objects": objects})
    write("scenes/index", {"scenes": ["MainMenu", "GamePlay"]})


def main():
    write_props()
    write_vehicles()
    write_cities()
    write_finale()
    write_environments()
    levels, pieces = level_layouts.all_levels(H, write)
    # No two levels may repeat the same sequence of pieces.
    course.check_distinct(pieces)
    lists = {"type": "TemplatesContainer", "playerTemplates": [tpl(v) for v in VEHICLES],
             "environmentTemplates": [tpl(e) for e in ENVIRONMENTS],
             "ENV_1_levels": [tpl(p) for p in levels[0]],
             "ENV_2_levels": [tpl(p) for p in levels[1]],
             "ENV_3_levels": [tpl(p) for p in levels[2]],
             "ENV_4_levels": [tpl(p) for p in levels[3]]}
    write("data/templates", lists)
    write_scene()
    print("wrote %d files under %s" % (len(H.written), os.path.normpath(ROOT)))


if __name__ == "__main__":
    main()
