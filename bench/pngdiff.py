#!/usr/bin/env python3
"""Compares two PNG screenshots of the same size pixel by pixel (8-bit RGB or RGBA, as the game
writes them): prints the largest channel difference, the mean, and the share of pixels that
differ by more than a threshold (default 8 of 255).

  bench/pngdiff.py a.png b.png [--threshold N]
"""
import argparse
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, color, _, _, interlace = header
    if depth != 8 or color not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB/RGBA, not interlaced")
    bpp = 3 if color == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("a")
    parser.add_argument("b")
    parser.add_argument("--threshold", type=int, default=8)
    args = parser.parse_args()
    wa, ha, ba, ra = read_png(args.a)
    wb, hb, bb, rb = read_png(args.b)
    if (wa, ha) != (wb, hb):
        print(f"sizes differ: {wa}x{ha} vs {wb}x{hb}")
        return 1
    worst, total, over = 0, 0, 0
    for y in range(ha):
        for x in range(wa):
            d = max(abs(ra[y][x * ba + k] - rb[y][x * bb + k]) for k in range(3))
            worst = max(worst, d)
            total += d
            over += d > args.threshold
    n = wa * ha
    print(f"max {worst}/255, mean {total / n:.3f}, {100 * over / n:.2f}% of pixels differ by more"
          f" than {args.threshold}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
