#!/usr/bin/env python3
"""Start-up of several builds against the bare window, alternated in one run.

Each argument is NAME=COMMAND (the first is the baseline, usually the bare window). Every round
starts each command once, in turn (the order reversed every other round), and times it from the
spawn to its "first frame presented" and "second frame presented" lines; the commands are then
told to quit. Prints, per command, the median first and second frame, their quartiles, and the
median of the per-round ratios against the baseline (the figure that the machine's load moves
least, since the two starts of a round run moments apart). One unmeasured start of each comes
first (file cache, shader cache, data folder).

    B=build/release
    bench/startup_ab.py 40 bare=$B/bench/bare_gles_window \\
        "before=/tmp/before --seconds 5 --seed 1 --data-dir /tmp/d-before" \\
        "after=$B/podium-dash --seconds 5 --seed 1 --data-dir /tmp/d-after"
"""
import os
import signal
import statistics
import subprocess
import sys
import time


def run(cmd, env):
    t0 = time.perf_counter()
    p = subprocess.Popen(cmd.split(), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    first = second = None
    seen = b''
    while True:
        chunk = os.read(p.stdout.fileno(), 256)
        if not chunk:
            break
        seen += chunk
        now = time.perf_counter() - t0
        if first is None and b'first frame presented' in seen:
            first = now
        if b'second frame presented' in seen:
            second = now
            break
    p.send_signal(signal.SIGTERM)
    p.wait()
    p.stdout.close()
    if first is None or second is None:
        sys.exit(f'no first and second frame from: {cmd}')
    return first * 1e3, second * 1e3


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    rounds = int(sys.argv[1])
    progs = [a.split('=', 1) for a in sys.argv[2:]]
    env = dict(os.environ, PD_REPORT_FIRST_FRAME='1', SDL_AUDIODRIVER='dummy')
    if 'DISPLAY' not in env and 'SDL_VIDEODRIVER' not in env:
        env['SDL_VIDEODRIVER'] = 'offscreen'
    times = {name: [] for name, _ in progs}
    for _, cmd in progs:
        run(cmd, env)
    for r in range(rounds):
        for name, cmd in (progs if r % 2 == 0 else progs[::-1]):
            times[name].append(run(cmd, env))
    base = [t[0] for t in times[progs[0][0]]]
    for name, _ in progs:
        first = [t[0] for t in times[name]]
        second = [t[1] for t in times[name]]
        q = statistics.quantiles(first, n=4)
        ratios = [f / b for f, b in zip(first, base)]
        rq = statistics.quantiles(ratios, n=4)
        second_ratios = [s / b for s, b in zip(second, base)]
        print(f'{name:12s} first {statistics.median(first):6.1f} ms (quartiles {q[0]:.1f}-{q[2]:.1f}), '
              f'second {statistics.median(second):6.1f} ms; per round against {progs[0][0]}: '
              f'first {statistics.median(ratios):.3f} ({rq[0]:.3f}-{rq[2]:.3f}), '
              f'second {statistics.median(second_ratios):.3f}')


if __name__ == '__main__':
    main()
