#!/usr/bin/env python3
"""Cycle stand-in of one physics step at two runner counts, from callgrind's cache simulation.

For each binary of `bench_physics` (a RelWithDebInfo build, so callgrind sees our functions) and
each runner count, two callgrind runs of `BM_PhysicsStep/N` count what `Engine::RunStep` does:
a short one and a long one. Each benchmark attempt builds its race and lets it settle (100
steps) before its timed steps, so the two runs are solved for the steady steps alone: the
settling steps, which cost far more than steady ones at 300 runners, drop out. Address-space
randomisation is switched off (setarch -R) so a build's layout, and with it which lines share a
cache set, is the same on every run.

Stand-in per step = Ir + 12 x (L1d misses - L2 misses) + 45 x L2 misses, with callgrind's last
level set to this machine's L2 (1 MiB, 16-way) unless --ll says otherwise; on this machine it
ranked physics changes as the timed ratio did and ran a few percent below it.

usage: bench/physics_standin.py [--counts 3 300] [--ll 1048576,16,64] [--top 25] [--split]
                                BINARY [BINARY ...]
"""
import argparse
import collections
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

EVENTS = ["Ir", "D1mr", "D1mw", "DLmr", "DLmw"]
SETTLE_STEPS = 100  # bench_physics lets every race settle this long before timing it
D1 = "49152,12,64"


def long_run(count):
    """The long run's minimum time: several hundred steps, so a lap's phases average out."""
    return 20 if count >= 100 else 1.0


def callgrind(binary, count, min_time, ll, out):
    cmd = ["setarch", "-R", "valgrind", "--tool=callgrind",
           "--toggle-collect=eng::Engine::RunStep(float)", "--cache-sim=yes", f"--D1={D1}",
           f"--LL={ll}", f"--callgrind-out-file={out}", binary,
           f"--benchmark_filter=BM_PhysicsStep/{count}$", f"--benchmark_min_time={min_time}"]
    res = subprocess.run(cmd, capture_output=True, text=True, check=True)
    final = next(int(line.split()[5]) for line in res.stdout.splitlines()
                 if line.startswith("BM_PhysicsStep/"))
    return out, final


def parse(out):
    """Per-function self counts, the totals and the number of steps of one callgrind file."""
    text = subprocess.run(["callgrind_annotate", "--auto=no", "--threshold=100",
                           "--show=" + ",".join(EVENTS), out],
                          capture_output=True, text=True, check=True).stdout
    funcs = collections.defaultdict(lambda: [0] * 5)
    totals = None
    for line in text.splitlines():
        toks, vals, i = line.split(), [], 0
        while i < len(toks) and len(vals) < 5 and re.fullmatch(r"[\d,]+|\.", toks[i]):
            vals.append(0 if toks[i] == "." else int(toks[i].replace(",", "")))
            i += 1
            if i < len(toks) and toks[i].startswith("("):  # a percentage, maybe split in two
                i += 1 if toks[i].endswith(")") else 2
        if len(vals) < 5 or i >= len(toks):
            continue
        name = " ".join(toks[i:])
        if "PROGRAM TOTALS" in name:
            totals = vals
            continue
        name = re.sub(r"\s*\[[^\]]*\]$", "", re.sub(r"^(\?\?\?|[^\s:(]*\.\w+):", "", name))
        funcs[name] = [a + b for a, b in zip(funcs[name], vals)]
    tree = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--tree=caller", out],
                          capture_output=True, text=True, check=True).stdout
    steps = int(re.search(r"RunMoments\(float\) \(([\d,]+)x\)", tree).group(1).replace(",", ""))
    return funcs, totals, steps


def attempts(steps, final):
    """How many races the benchmark built: its attempts run 1, then up to 10x more iterations."""
    settled = {1: (0, 0), 2: (1, 1), 3: (3, 11), 4: (4, 111), 5: (5, 1111)}
    for m, (lo, hi) in settled.items():
        if lo <= steps - final - SETTLE_STEPS * m <= hi:
            return m
    raise SystemExit(f"cannot tell the benchmark's attempts ({steps} steps, {final} final)")


def standin(v):
    d1, l2 = v[1] + v[2], v[3] + v[4]
    return v[0] + 12 * (d1 - l2) + 45 * l2


def steady(short, long):
    """Counts of one steady step: long - k x short, k the ratio of their race builds."""
    (fa, ta, sa), (fb, tb, sb) = parse(short[0]), parse(long[0])
    ma, mb = attempts(sa, short[1]), attempts(sb, long[1])
    k = mb / ma
    n = (sb - SETTLE_STEPS * mb) - k * (sa - SETTLE_STEPS * ma)
    total = [(b - k * a) / n for a, b in zip(ta, tb)]
    funcs = {f: [(b - k * a) / n for a, b in zip(fa.get(f, [0] * 5), v)] for f, v in fb.items()}
    return total, funcs


def group(name):
    if name.startswith(("eng::", "race::", "(anonymous namespace)", "glm::", "std::", "void std")):
        return "game and engine"
    if re.match(r"(bt|Bt|\w+::bt|InplaceSolver|0x)", name) or "bt" in name.split("(")[0]:
        return "Bullet"
    return "other (libc, ...)"


def measure(binary, counts, ll, tmp, pool):
    jobs = {}
    for n in counts:
        long_time = long_run(n)
        for t in (0.01, long_time):
            out = os.path.join(tmp, f"cg.{os.path.basename(binary)}.{id(binary)}.{n}.{t}")
            jobs[(n, t)] = pool.submit(callgrind, binary, n, t, ll, out)
    result = {}
    for n in counts:
        long_time = long_run(n)
        result[n] = steady(jobs[(n, 0.01)].result(), jobs[(n, long_time)].result())
    return result


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("binaries", nargs="+")
    ap.add_argument("--counts", nargs=2, type=int, default=[3, 300])
    ap.add_argument("--ll", default="1048576,16,64", help="last-level cache: size,ways,line")
    ap.add_argument("--top", type=int, default=0, help="functions with the largest extra")
    ap.add_argument("--split", action="store_true", help="Bullet against our code, per runner")
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()
    small, large = args.counts
    with tempfile.TemporaryDirectory() as tmp, ThreadPoolExecutor(args.jobs) as pool:
        for binary in args.binaries:
            r = measure(binary, args.counts, args.ll, tmp, pool)
            (ts, fs), (tl, fl) = r[small], r[large]
            print(f"{binary}: per step {standin(ts):,.0f} at {small}, {standin(tl):,.0f} at "
                  f"{large}: {standin(tl) / standin(ts):.1f}x; per runner "
                  f"{standin(ts) / small:,.0f} / {standin(tl) / large:,.0f}; L2 misses per "
                  f"runner {(ts[3] + ts[4]) / small:.1f} / {(tl[3] + tl[4]) / large:.1f}; Ir per "
                  f"runner {ts[0] / small:,.0f} / {tl[0] / large:,.0f}")
            if args.split:
                for g in sorted({group(f) for f in list(fs) + list(fl)}):
                    vs = [sum(v[i] for f, v in fs.items() if group(f) == g) for i in range(5)]
                    vl = [sum(v[i] for f, v in fl.items() if group(f) == g) for i in range(5)]
                    print(f"  {g:18s} per runner {standin(vs) / small:7,.0f} / "
                          f"{standin(vl) / large:7,.0f}  Ir {vs[0] / small:7,.0f} / "
                          f"{vl[0] / large:7,.0f}  L2 misses {(vs[3] + vs[4]) / small:5.1f} / "
                          f"{(vl[3] + vl[4]) / large:5.1f}")
            if args.top:
                rows = []
                for f in set(fs) | set(fl):
                    a, b = fs.get(f, [0] * 5), fl.get(f, [0] * 5)
                    rows.append((standin(b) / large - standin(a) / small, standin(b) / large,
                                 standin(a) / small, (b[3] + b[4]) / large, f))
                rows.sort(key=lambda row: -abs(row[0]))
                print(f"  {'extra':>7} {'at ' + str(large):>8} {'at ' + str(small):>8} "
                      f"{'L2/run':>6}  per runner and step")
                for row in rows[:args.top]:
                    print(f"  {row[0]:7,.0f} {row[1]:8,.0f} {row[2]:8,.0f} {row[3]:6.2f}  "
                          f"{row[4][:100]}")
            sys.stdout.flush()


if __name__ == "__main__":
    main()
