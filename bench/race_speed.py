#!/usr/bin/env python3
"""Headless race speed and game logic per race frame, from timed runs of the game.

A tapping player races level 1 headless twice per repetition: for SHORT and for LONG game
seconds. The difference of the two runs' CPU time (user + system) is the cost of the frames in
between, so start-up and the scene build drop out. Figures, medians over the repetitions:
  speed  = game seconds between the two runs / their CPU time difference (x real time)
  logic  = CPU time per frame / the 16.7 ms of a 60 Hz frame (percent)
Several binaries (say, before and after a change) are measured in the same run, alternating.

usage: bench/race_speed.py [--reps N] BINARY [BINARY ...]
"""
import argparse
import json
import os
import resource
import subprocess
import sys
import tempfile

SHORT, LONG = 4.0, 16.0  # the race of level 1 lasts about 17 s with this player
FRAME = 1.0 / 60.0


def write_taps(path):
    with open(path, "w") as f:
        for i in range(1, 200):
            f.write(json.dumps({"t": round(i * 0.37, 2), "tap": [0.5, 0.5], "units": "frac"}) + "\n")


def cpu_seconds(binary, seconds, taps, data_dir):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run([binary, "--headless", "--scene", "Game", "--seconds", str(seconds),
                    "--data-dir", data_dir, "--input", taps, "--seed", "1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--reps", type=int, default=21)
    parser.add_argument("binaries", nargs="+")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="race_speed_")
    taps = os.path.join(work, "taps.jsonl")
    write_taps(taps)
    runs = {b: {SHORT: [], LONG: []} for b in args.binaries}
    for _ in range(args.reps):
        for b in args.binaries:
            for seconds in (SHORT, LONG):
                runs[b][seconds].append(cpu_seconds(b, seconds, taps, tempfile.mkdtemp(dir=work)))
    base = None
    for b in args.binaries:
        t = (min(runs[b][LONG]) - min(runs[b][SHORT])) / ((LONG - SHORT) / FRAME)
        speed = FRAME / t if t > 0 else float("inf")
        line = f"{b}: {t * 1e6:8.1f} us per race frame, {100 * t / FRAME:5.2f} % of 16.7 ms, " \
               f"{speed:7.0f}x real time"
        if base is None:
            base = t
        else:
            line += f", {base / t:4.2f}x as fast as the first"
        print(line)


if __name__ == "__main__":
    sys.exit(main())
