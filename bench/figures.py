#!/usr/bin/env python3
"""Timed commands of the windowed figures (bench/README.md): each figure runs the game and its
baseline one after the other, alternating which goes first, several times, and prints the
median of each side, the spread and the median of the per-pair ratios.

  bench/figures.py [--build build/release] [--game BINARY] [--pairs N] [--seconds S] FIGURE...

FIGURE is one of: cpu-menu, cpu-menu-steady, rss-race, fps-race. Without a display SDL's offscreen video driver
is used; set DISPLAY (for example an Xvfb server) to measure through X.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(argv, env, timeout):
    """Runs argv to its end; returns (wall seconds, CPU seconds, peak RSS in MiB)."""
    start = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = start + timeout
    while True:
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid:
            break
        if time.monotonic() > deadline:
            proc.kill()
            pid, status, usage = os.wait4(proc.pid, 0)
            raise RuntimeError(f"{argv[0]} took longer than {timeout} s")
        time.sleep(0.01)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{' '.join(argv)} exited with {os.waitstatus_to_exitcode(status)}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def environment():
    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    if not env.get("DISPLAY") and not env.get("WAYLAND_DISPLAY"):
        env.setdefault("SDL_VIDEODRIVER", "offscreen")
    return env


def game_argv(args, data_dir, *extra):
    return [args.game, "--seed", "1", "--data-dir", data_dir, *extra]


def cpu_menu(args, env, data_dir):
    """CPU cores used on the menu at 60 Hz vs the bare window drawing a gradient at 60 Hz."""
    s = str(args.seconds)
    game = lambda: run(game_argv(args, data_dir, "--scene", "Menu", "--seconds", s), env, 120)
    bare = lambda: run([args.bare, "--gradient", s], env, 120)
    return "CPU cores", lambda r: r[1] / r[0], game, bare


def cpu_menu_steady(args, env, data_dir):
    """cpu-menu with start-up taken out: the CPU seconds of a run S + 2 seconds long minus those
    of a 2-second run, over the difference of their wall times (each side its own)."""
    def steady(argv_for):
        def measure():
            short = run(argv_for(2), env, 120)
            long_run = run(argv_for(args.seconds + 2), env, 120)
            return (long_run[1] - short[1]) / (long_run[0] - short[0])
        return measure
    game = steady(lambda s: game_argv(args, data_dir, "--scene", "Menu", "--seconds", str(s)))
    bare = steady(lambda s: [args.bare, "--gradient", str(s)])
    return "CPU cores", lambda r: r, game, bare


def rss_race(args, env, data_dir):
    """Peak RSS of a windowed race vs the bare window presenting frames for as long."""
    s = str(args.seconds)
    game = lambda: run(game_argv(args, data_dir, "--scene", "Game", "--seconds", s), env, 120)
    bare = lambda: run([args.bare, "--gradient", s], env, 120)
    return "peak RSS MiB", lambda r: r[2], game, bare


def fps_race(args, env, data_dir):
    """Uncapped race frames per second at 540x960: 600 fixed frames (12 s - 2 s of screenshot
    mode, which draws as fast as it can) over the wall time they took; start-up cancels out."""
    shot = os.path.join(data_dir, "fps.png")
    common = ["--scene", "Game", "--width", "540", "--height", "960", "--screenshot", shot]
    extra = ["--quality", args.quality] if args.quality else []
    long_run = lambda: run(game_argv(args, data_dir, *common, "--seconds", "12", *extra), env, 300)
    short_run = lambda: run(game_argv(args, data_dir, *common, "--seconds", "2", *extra), env, 300)

    def measure():
        return 600.0 / (long_run()[0] - short_run()[0])

    return "fps", lambda r: r, measure, None


FIGURES = {"cpu-menu": cpu_menu, "cpu-menu-steady": cpu_menu_steady, "rss-race": rss_race,
           "fps-race": fps_race}


def spread(values):
    return f"{min(values):.3g}..{max(values):.3g}"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "build", "release"))
    parser.add_argument("--game", help="the game binary (default: the build's podium-dash)")
    parser.add_argument("--pairs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--quality", help="--quality for fps-race (default: the stored level)")
    parser.add_argument("figures", nargs="+", choices=sorted(FIGURES))
    args = parser.parse_args()
    args.game = args.game or os.path.join(args.build, "podium-dash")
    args.bare = os.path.join(args.build, "bench", "bare_gles_window")
    env = environment()
    for name in args.figures:
        with tempfile.TemporaryDirectory(prefix="pd_figures_") as data_dir:
            unit, value, game, bare = FIGURES[name](args, env, data_dir)
            game()  # the first start stores the quality level; not measured
            games, bares, ratios = [], [], []
            for i in range(args.pairs):
                if bare and i % 2 == 0:
                    b = value(bare())
                g = value(game())
                if bare and i % 2 == 1:
                    b = value(bare())
                games.append(g)
                if bare:
                    bares.append(b)
                    ratios.append(g / b)
            line = f"{name}: game {statistics.median(games):.3g} {unit} ({spread(games)})"
            if bare:
                line += (f", bare {statistics.median(bares):.3g} ({spread(bares)}),"
                         f" ratio median {statistics.median(ratios):.2f}x ({spread(ratios)})")
            print(line, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
