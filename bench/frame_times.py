#!/usr/bin/env python3
"""Game logic per windowed race frame, from the game's own frame timer.

Races level 1 in a 540x960 window at low quality with real-time frames (the window's own 60 Hz
pacing) and a player tapping every 0.37 s, with PD_REPORT_FRAME_TIMES set: the game times each
frame's parts (game logic: events, input, behaviours, physics steps, animation, UI layout and
draw list, audio commands; the renderer; the swap) and prints their medians and 95th
percentiles at exit, over the frames from FROM seconds on (the countdown and the race; start-up
left out). Repeated RUNS times; prints each run and the median over the runs.

usage: bench/frame_times.py [--runs N] [--seconds S] [--from F] [--game BINARY]
Without DISPLAY the game uses SDL's offscreen driver; with DISPLAY=:N it draws through X.
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

ROW = re.compile(r"^\s*(game logic|of which the UI draw list|renderer|present|whole frame)"
                 r"[^0-9]*([0-9.]+) / +([0-9.]+)")
SHARE = re.compile(r"game logic share of a 60 Hz frame: median ([0-9.]+) %, "
                   r"95th percentile ([0-9.]+) %")


def write_taps(path):
    with open(path, "w") as f:
        for i in range(1, 400):
            f.write(json.dumps({"t": round(i * 0.37, 2), "tap": [0.5, 0.5], "units": "frac"}) + "\n")


def run(game, seconds, start, taps, work):
    env = dict(os.environ, PD_REPORT_FRAME_TIMES=str(start))
    if "DISPLAY" not in env:
        env["SDL_VIDEODRIVER"] = "offscreen"
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    out = subprocess.run([game, "--scene", "Game", "--width", "540", "--height", "960",
                          "--quality", "low", "--seconds", str(seconds), "--seed", "1",
                          "--input", taps, "--data-dir", tempfile.mkdtemp(dir=work)],
                         env=env, check=True, capture_output=True, text=True).stdout
    figures = {}
    for line in out.splitlines():
        m = SHARE.search(line)
        if m:
            figures["share"] = (float(m.group(1)), float(m.group(2)))
            continue
        m = ROW.match(line)
        if m:
            figures[m.group(1)] = (float(m.group(2)), float(m.group(3)))
    if "share" not in figures:
        sys.exit(f"no frame time report from {game}:\n{out}")
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=16.0)
    parser.add_argument("--from", dest="start", type=float, default=4.0)
    parser.add_argument("--game", default="build/release/podium-dash")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="frame_times_")
    taps = os.path.join(work, "taps.jsonl")
    write_taps(taps)
    runs = []
    for i in range(args.runs):
        f = run(args.game, args.seconds, args.start, taps, work)
        runs.append(f)
        print(f"run {i + 1}: game logic {f['game logic'][0]:.0f} / {f['game logic'][1]:.0f} us "
              f"(median / p95) = {f['share'][0]:.2f} % / {f['share'][1]:.2f} % of 16.7 ms; "
              f"renderer {f['renderer'][0]:.0f} us, present {f['present'][0]:.0f} us, "
              f"whole frame {f['whole frame'][0]:.0f} us")
    med = lambda key, k: statistics.median(r[key][k] for r in runs)
    spread = lambda key, k: (min(r[key][k] for r in runs), max(r[key][k] for r in runs))
    print(f"median of {len(runs)} runs: game logic per frame median {med('share', 0):.2f} % "
          f"(runs {spread('share', 0)[0]:.2f}-{spread('share', 0)[1]:.2f}), "
          f"p95 {med('share', 1):.2f} % (runs {spread('share', 1)[0]:.2f}-"
          f"{spread('share', 1)[1]:.2f}) of a 16.7 ms frame; "
          f"{med('game logic', 0):.0f} us median, UI draw list {med('of which the UI draw list', 0):.0f} us")


if __name__ == "__main__":
    sys.exit(main())
