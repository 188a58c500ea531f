#!/usr/bin/env python3
"""Game logic per windowed race frame, from the game's own frame timer.

Races level 1 in a 540x960 window at low quality with real-time frames (the window's own 60 Hz
pacing) and a player tapping every 0.37 s, with PD_REPORT_FRAME_TIMES set: the game times each
frame's parts (game logic: events, input, behaviours, physics steps, animation, UI layout and
draw list, audio commands; the renderer; the swap) and prints their medians and 95th
percentiles at exit, over the frames from FROM seconds on (the countdown and the race; start-up
left out). Repeated RUNS times; prints each run and the median over the runs.

usage: bench/frame_times.py [--runs N] [--seconds S] [--from F] [--game BINARY] [--cpu]
Without DISPLAY the game uses SDL's offscreen driver; with DISPLAY=:N it draws through X.
--cpu sets PD_FRAME_TIMES_CPU=1 too: the game logic and the renderer split into time on and off
the CPU, with the context switches and page faults per frame (a few system calls per frame more
inside the timed parts).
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
# With --cpu: the rows under a part ("of which on/off the CPU") and its counts.
SUB = re.compile(r"^\s*of which (on|off) the CPU\s+([0-9.]+) / +([0-9.]+)")
COUNTS = re.compile(r"per frame \(means\): ([0-9.]+) waits, ([0-9.]+) pre-emptions, "
                    r"([0-9.]+) minor page faults")
SHARE = re.compile(r"game logic share of a 60 Hz frame: median ([0-9.]+) %, "
                   r"95th percentile ([0-9.]+) %")


def write_taps(path):
    with open(path, "w") as f:
        for i in range(1, 400):
            f.write(json.dumps({"t": round(i * 0.37, 2), "tap": [0.5, 0.5], "units": "frac"}) + "\n")


def run(game, seconds, start, taps, work, cpu):
    env = dict(os.environ, PD_REPORT_FRAME_TIMES=str(start))
    if cpu:
        env["PD_FRAME_TIMES_CPU"] = "1"
    if "DISPLAY" not in env:
        env["SDL_VIDEODRIVER"] = "offscreen"
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    out = subprocess.run([game, "--scene", "Game", "--width", "540", "--height", "960",
                          "--quality", "low", "--seconds", str(seconds), "--seed", "1",
                          "--input", taps, "--data-dir", tempfile.mkdtemp(dir=work)],
                         env=env, check=True, capture_output=True, text=True).stdout
    figures = {}
    part = None
    for line in out.splitlines():
        m = SHARE.search(line)
        if m:
            figures["share"] = (float(m.group(1)), float(m.group(2)))
            continue
        m = SUB.match(line)
        if m:
            figures[f"{part} {m.group(1)} cpu"] = (float(m.group(2)), float(m.group(3)))
            continue
        m = COUNTS.search(line)
        if m:
            figures[f"{part} counts"] = tuple(float(g) for g in m.groups())
            continue
        m = ROW.match(line)
        if m:
            if not m.group(1).startswith("of which"):
                part = m.group(1)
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
    parser.add_argument("--cpu", action="store_true",
                        help="split the game logic and the renderer into on and off the CPU")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="frame_times_")
    taps = os.path.join(work, "taps.jsonl")
    write_taps(taps)
    runs = []
    for i in range(args.runs):
        f = run(args.game, args.seconds, args.start, taps, work, args.cpu)
        runs.append(f)
        print(f"run {i + 1}: game logic {f['game logic'][0]:.0f} / {f['game logic'][1]:.0f} us "
              f"(median / p95) = {f['share'][0]:.2f} % / {f['share'][1]:.2f} % of 16.7 ms; "
              f"renderer {f['renderer'][0]:.0f} us, present {f['present'][0]:.0f} us, "
              f"whole frame {f['whole frame'][0]:.0f} us")
        if args.cpu:
            c = f["game logic counts"]
            print(f"       game logic on the CPU {f['game logic on cpu'][0]:.0f} us, off "
                  f"{f['game logic off cpu'][0]:.0f} us (medians); per frame {c[0]:.2f} waits, "
                  f"{c[1]:.2f} pre-emptions, {c[2]:.2f} minor faults; renderer on the CPU "
                  f"{f['renderer on cpu'][0]:.0f} us, whole frame on the CPU "
                  f"{f['whole frame on cpu'][0]:.0f} us")
    med = lambda key, k: statistics.median(r[key][k] for r in runs)
    spread = lambda key, k: (min(r[key][k] for r in runs), max(r[key][k] for r in runs))
    print(f"median of {len(runs)} runs: game logic per frame median {med('share', 0):.2f} % "
          f"(runs {spread('share', 0)[0]:.2f}-{spread('share', 0)[1]:.2f}), "
          f"p95 {med('share', 1):.2f} % (runs {spread('share', 1)[0]:.2f}-"
          f"{spread('share', 1)[1]:.2f}) of a 16.7 ms frame; "
          f"{med('game logic', 0):.0f} us median, UI draw list {med('of which the UI draw list', 0):.0f} us")
    if args.cpu:
        print(f"median of {len(runs)} runs: game logic on the CPU {med('game logic on cpu', 0):.0f} us, "
              f"off the CPU {med('game logic off cpu', 0):.0f} us; renderer {med('renderer', 0):.0f} us "
              f"of which on the CPU {med('renderer on cpu', 0):.0f} us; whole frame "
              f"{med('whole frame', 0):.0f} us of which on the CPU {med('whole frame on cpu', 0):.0f} us")


if __name__ == "__main__":
    sys.exit(main())
