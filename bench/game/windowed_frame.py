#!/usr/bin/env python3
"""The windowed game's frame at 1280x720 under a virtual X server (xvfb-run).

Each run starts the game with a fresh profile, offline, sets the quality level,
clicks through the menus to Destruction level 1 and waits out the intro and the
countdown; with the car standing at the start (the same chase view every run)
it then runs SECONDS of frames and reads the console's `time` and `stats`.
Levels are run in turn, REPEAT rounds, and the medians are printed: frames per
second and the main thread's CPU per frame with its split. Given more than one
executable (builds to compare), each round runs them one after the other at
each level, and the ratios of every later one to the first are printed too.

    windowed_frame.py GAME [GAME...] [--quality 0,2,6] [--repeat 3] [--seconds 10]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

SCRIPT = """wait 1
prefs set CurrentQualitySettings int {quality}
click Canvas/MainMenu/Card/Play
wait 1
click Canvas/VehicleSelection/Play
wait 1
click Canvas/ModeSelection/Card/Mode0
wait 1
click Canvas/LevelSelection/Card/Level0
click Canvas/LevelSelection/Card/Play
wait 12
stats
time
wait {seconds}
time
stats
quit
"""


def run(game, quality, seconds):
    with tempfile.TemporaryDirectory(prefix="windowed_frame_") as profile:
        script = os.path.join(profile, "script.txt")
        with open(script, "w") as f:
            f.write(SCRIPT.format(quality=quality, seconds=seconds))
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        proc = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", game, "--offline", "--profile",
                               os.path.join(profile, "p"), "--script", script],
                              capture_output=True, text=True, env=env, timeout=900)
    out = proc.stdout
    replies = [json.loads(line) for line in out.splitlines() if line.startswith("{")]
    failed = [r for r in replies if not r.get("ok")]
    values = [r.get("value") for r in replies if isinstance(r.get("value"), dict)]
    times = [v for v in values if "gameTime" in v]
    stats = [v for v in values if "cpuMicrosPerFrame" in v]
    if failed or len(times) < 2 or len(stats) < 2:
        raise RuntimeError(f"quality {quality}: the run did not reach the level: {failed or proc.stderr[-400:]}")
    frames = times[1]["frame"] - times[0]["frame"]
    fps = frames / max(times[1]["realTime"] - times[0]["realTime"], 1e-9)
    split = {k: v / 1000 for k, v in stats[1]["cpuMicrosPerFrame"].items()}
    return fps, split


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("game", nargs="+")
    p.add_argument("--quality", default="0,2,6")
    p.add_argument("--repeat", type=int, default=3)
    p.add_argument("--seconds", type=float, default=10)
    a = p.parse_args()
    levels = [int(q) for q in a.quality.split(",")]
    results = {(g, q): [] for g in a.game for q in levels}
    for _ in range(a.repeat):
        for q in levels:
            for g in a.game:
                results[(g, q)].append(run(g, q, a.seconds))
    medians = {}
    for g in a.game:
        if len(a.game) > 1:
            print(f"== {g}")
        for q in levels:
            rs = results[(g, q)]
            fps = [r[0] for r in rs]
            parts = {k: statistics.median(r[1][k] for r in rs) for k in rs[0][1]}
            total = statistics.median(sum(r[1].values()) for r in rs)
            medians[(g, q)] = (statistics.median(fps), total)
            print(f"quality {q}: {statistics.median(fps):.2f} fps (runs {', '.join(f'{x:.2f}' for x in fps)}); "
                  f"main thread {total:.2f} ms a frame (" +
                  ", ".join(f"{k} {v:.2f}" for k, v in sorted(parts.items())) + ")")
    for g in a.game[1:]:
        print(f"== {g} against {a.game[0]}")
        for q in levels:
            (f0, t0), (f1, t1) = medians[(a.game[0], q)], medians[(g, q)]
            print(f"quality {q}: frames per second x{f1 / max(f0, 1e-9):.2f}, "
                  f"main-thread CPU per frame x{t1 / max(t0, 1e-9):.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
