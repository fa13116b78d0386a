"""The car's effects and sounds in the play content: the emitters, tyre marks
and behaviours every vehicle carries, the burst and blast templates they copy,
and the main camera's shake and nitro speed lines. gen_content.py calls these
while it writes the vehicles, props and the play scene."""

from content_common import ref


def emitter(color_a, color_b, lifetime, speed, size, spread, gravity=0.0, additive=False, stretch=0.0,
            rate=0.0, burst=0, play=False, looping=False, duration=1.0, inherit=0.0, most=400):
    """A particle effect. Emitters that the car's effects move and fire by
    hand have no rate of their own."""
    e = {"type": "ParticleEffect", "playOnStart": play, "looping": looping, "rate": rate, "burst": burst,
         "lifetime": lifetime, "speed": speed, "spread": spread, "gravity": [0, -gravity, 0], "duration": duration,
         "startSize": size[0], "endSize": size[1], "startColor": color_a, "endColor": color_b,
         "additive": additive, "maxParticles": most}
    if stretch:
        e["stretch"] = stretch
    if inherit:
        e["inheritVelocity"] = inherit
    return e


DUST = ([0.62, 0.55, 0.42, 0.5], [0.62, 0.57, 0.47, 0])
SMOKE = ([0.86, 0.86, 0.88, 0.42], [0.72, 0.72, 0.74, 0])
SPARK = ([1, 0.92, 0.55, 1], [1, 0.35, 0.05, 0])


def car_parts(H, name):
    """The components and the child object that give a vehicle its effects
    and sounds. Emitters sit under CarEffects; the car moves them to where
    they emit."""
    path = name + "/CarEffects/"
    comps = [
        {"type": "CarEffects", "smokePerSecond": 32, "dust": ref(path + "Dust"), "smoke": ref(path + "Smoke"),
         "landingPuff": ref(path + "LandingPuff"), "sparks": ref(path + "Sparks"),
         "marks": ref(path + "SkidMarks"), "coinBurst": {"template": "templates/props/coin_burst"},
         "blast": {"template": "templates/props/explosion_blast"}},
        {"type": "CarSounds"},
    ]
    child = H.obj("CarEffects", children=[
        # Dust keeps some of the wheel's speed, so it trails the car in the
        # chase view instead of dropping out behind the camera at once.
        H.obj("Dust", comps=[emitter(*DUST, lifetime=1.1, speed=1.6, size=(0.7, 2.6), spread=40, gravity=-0.4,
                                     inherit=0.6, most=300)]),
        H.obj("Smoke", comps=[emitter(*SMOKE, lifetime=1.7, speed=1.4, size=(0.7, 3.4), spread=50, gravity=-0.9,
                                      most=400)]),
        H.obj("LandingPuff", comps=[emitter([0.74, 0.67, 0.54, 0.75], [0.76, 0.7, 0.6, 0], lifetime=1.1, speed=5.5,
                                            size=(0.9, 3.8), spread=88, gravity=1.5, most=200)]),
        H.obj("Sparks", comps=[emitter(*SPARK, lifetime=0.6, speed=12, size=(0.2, 0.06), spread=85, gravity=16,
                                       additive=True, stretch=0.05, most=200)]),
        H.obj("SkidMarks", comps=[{"type": "GroundMarks", "width": 0.32, "fadeSeconds": 12, "maxSegments": 900}]),
    ])
    return comps, child


def nitro_flame(side_x):
    """One exhaust flame of the nitro boost: a hot blue core that burns out
    orange, carried along with the car."""
    return emitter([0.4, 0.65, 1, 0.8], [1, 0.35, 0.05, 0], lifetime=0.28, speed=9, size=(0.6, 0.12), spread=7,
                   additive=True, stretch=0.025, rate=100, looping=True, inherit=0.92, most=300)


def speed_lines():
    """Streaks that rush past the main camera while the nitro burns: they
    start on a ring round the view ahead and fly back past the edges of the
    screen, leaving its middle (the car) clear."""
    e = emitter([1, 1, 1, 0.7], [1, 1, 1, 0], lifetime=0.3, speed=-30, size=(0.05, 0.03), spread=4,
                additive=True, stretch=0.05, rate=180, looping=True, most=200)
    e["ringRadius"] = 3.4
    return e


def write_templates(H, write):
    """The bursts the car's effects copy: sparkles where a coin is taken, and
    a fireball with flying debris and smoke at an explosion point."""
    up = [-90, 0, 0]  # an emitter's forward turned to point up
    write("templates/props/coin_burst", H.obj("CoinBurst", children=[
        H.obj("Sparkle", rot=up, comps=[emitter([1, 0.85, 0.2, 1], [1, 1, 0.7, 0], lifetime=0.6, speed=6,
                                                size=(0.35, 0.08), spread=180, gravity=6, additive=True,
                                                stretch=0.03, burst=28, play=True, duration=0.1, most=60)]),
        H.obj("Glow", comps=[emitter([1, 0.95, 0.6, 0.9], [1, 0.8, 0.2, 0], lifetime=0.35, speed=0.5,
                                     size=(1.2, 3.0), spread=180, additive=True, burst=3, play=True,
                                     duration=0.1, most=6)])]))
    write("templates/props/explosion_blast", H.obj("ExplosionBlast", pos=None, children=[
        H.obj("Fireball", pos=[0, 1.5, 0], rot=up, comps=[
            emitter([1, 0.6, 0.2, 0.8], [0.7, 0.12, 0.02, 0], lifetime=0.9, speed=7, size=(2.0, 5.0), spread=180,
                    gravity=-2, additive=True, burst=45, play=True, duration=0.15, most=120)]),
        H.obj("Debris", pos=[0, 1.0, 0], rot=up, comps=[
            emitter([0.18, 0.15, 0.12, 1], [0.1, 0.09, 0.08, 0.9], lifetime=1.9, speed=15, size=(0.55, 0.4),
                    spread=65, gravity=18, burst=45, play=True, duration=0.1, most=80)]),
        H.obj("Sparks", pos=[0, 1.0, 0], rot=up, comps=[
            emitter(*SPARK, lifetime=0.9, speed=20, size=(0.18, 0.06), spread=80, gravity=14, additive=True,
                    stretch=0.04, burst=60, play=True, duration=0.1, most=100)]),
        H.obj("Smoke", pos=[0, 2.0, 0], rot=up, comps=[
            emitter([0.22, 0.21, 0.2, 0.5], [0.15, 0.15, 0.15, 0], lifetime=2.5, speed=5, size=(1.5, 5.0),
                    spread=20, gravity=-1.0, rate=18, play=True, duration=2.5, most=100)])]))


def main_camera_parts():
    """The main camera's shake (landings, explosions)."""
    return [{"type": "CameraShake"}]
