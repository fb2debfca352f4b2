#!/usr/bin/python3
"""Checks the cabinet interpolation against numpy's bilinear interpolation.

The package is laid out here from the documented format (its two entries in
reverse cabinet order, an unaligned entry area and data offsets) with random
grids; the probe walks it and interpolates a table of cases, and numpy blends
the four neighbouring responses of each case in double precision.

Usage: check_cabinet_interpolation.py PROBE
"""

import os
import struct
import subprocess
import sys
import tempfile

import numpy as np

TAPS = 2048
RESPONSES = 10 * 7 * 12 * 2
POSITIONS = np.arange(1.0, 13.0)
ANGLES = np.array([0.0, 45.0])
FAR = [0.0, 1.1, 2.2, 3.1, 4.0, 4.8, 5.7]
MID = [0.0, 0.9, 1.8, 2.8, 3.8, 4.7, 5.7]
NEAR = [0.0, 0.6, 1.3, 2.4, 3.5, 4.6, 5.7]
# cabinet index: (distance axis, its two model ids)
CABINETS = {0: (FAR, (347, 501)), 3: (MID, (337, 495))}
UNLOADED_MODEL = 353  # cabinet 5


def run(probe, *args):
    result = subprocess.run([probe, *args], capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise RuntimeError(f"probe {' '.join(args)} failed ({result.returncode}): {result.stderr.strip()}")
    return result.stdout


def package(keys, grids):
    """Header, offset table, then entries with data offsets of their own."""
    n = len(keys)
    area = 20 + 4 * n + 6  # deliberately unaligned
    entries = []
    for i, (key, grid) in enumerate(zip(keys, grids)):
        data = 56 + 44 * i + 3
        head = bytearray(data)
        head[12:12 + len(key)] = key.encode("ascii")
        struct.pack_into("<I", head, 52, data)
        entries.append(bytes(head) + grid.astype("<f4").tobytes())
    offsets, at = [], 0
    for e in entries:
        offsets.append(at)
        at += len(e)
    header = b"`cabpkg@\0" + b"\0\0\0" + struct.pack("<II", n, area) + struct.pack(f"<{n}I", *offsets)
    return header.ljust(area, b"\0") + b"".join(entries)


def segment(x, axis):
    for i in range(len(axis) - 1):
        if x <= axis[i + 1]:
            return i
    return len(axis) - 1


def fraction(x, i, axis):
    if i + 1 == len(axis) or axis[i] == axis[i + 1]:
        return 0.0
    return (x - axis[i]) / (axis[i + 1] - axis[i])


def expected(grid, distances, distance, position, angle, mic):
    mic = min(max(int(mic), 0), 9)
    axis = np.asarray(distances, dtype=np.float32).astype(np.float64)
    v = min(max((1.0 - distance) * axis[0] + distance * axis[-1], axis[0]), axis[-1])
    i0 = segment(v, axis)
    f0 = fraction(v, i0, axis)
    u = min(max(position, 1.0), 12.0)
    i1 = segment(u, POSITIONS)
    f1 = fraction(u, i1, POSITIONS)
    w = min(max(angle, 0.0), 45.0)
    i2 = segment(w, ANGLES)
    if i2 == 0 and fraction(w, 0, ANGLES) >= 0.5:
        i2 = 1
    j0, j1 = min(i0 + 1, 6), min(i1 + 1, 11)
    r = lambda d, p: grid[mic * 168 + d * 24 + p * 2 + i2].astype(np.float64)
    return ((1 - f0) * (1 - f1) * r(i0, i1) + f0 * (1 - f1) * r(j0, i1) + (1 - f0) * f1 * r(i0, j1)
            + f0 * f1 * r(j0, j1))


def main():
    probe = sys.argv[1]
    keys = run(probe, "keys").split()
    assert len(keys) == 12, keys
    rng = np.random.default_rng(0xCAB12)
    grids = {cab: rng.uniform(-1, 1, (RESPONSES, TAPS)).astype(np.float32) for cab in CABINETS}
    order = sorted(CABINETS, reverse=True)

    cases = [
        (0.0, 1.0, 0.0, 347, 0), (0.0, 1.0, 45.0, 495, 9),      # distance 0, position 1: exact
        (0.0, 5.0, 45.0, 495, 9),
        (1.0, 3.0, 0.0, 501, 4),                                 # distance 1: the last distance
        (0.0, 6.0, 22.5, 337, 2), (0.0, 6.0, 22.4, 337, 2),      # nearest angle, ties upward
        (0.4, 12.0, 10.0, 347, 1), (0.4, 0.0, 10.0, 347, 1),     # position clamps
        (0.7, 11.5, 30.0, 495, 12), (0.2, 2.5, 0.0, 501, -3),    # microphone clamps
    ]
    for _ in range(40):
        cab = order[rng.integers(0, 2)]
        cases.append((float(rng.uniform(-0.1, 1.1)), float(rng.uniform(0.5, 12.5)), float(rng.uniform(-5, 50)),
                      CABINETS[cab][1][rng.integers(0, 2)], int(rng.integers(0, 10))))
    cases.append((0.5, 4.0, 0.0, UNLOADED_MODEL, 0))
    # The probe reads float32: round the arguments first so both sides use the same ones.
    cases = [tuple(float(np.float32(x)) for x in c) for c in cases]

    with tempfile.TemporaryDirectory() as folder:
        pkg, case_file, out_file = (os.path.join(folder, n) for n in ("cabinets.pkg", "cases.f32", "out.f32"))
        with open(pkg, "wb") as f:
            f.write(package([keys[c] for c in order], [grids[c] for c in order]))
        np.asarray(cases, dtype="<f4").tofile(case_file)
        run(probe, "interpolate", pkg, case_file, out_file)
        got = np.fromfile(out_file, dtype="<f4").astype(np.float64).reshape(len(cases), TAPS)

    ok = True
    worst = 0.0
    for c, response in zip(cases, got):
        distance, position, angle, model, mic = c
        if model == UNLOADED_MODEL:
            if not np.all(np.isnan(response)):
                print(f"case {c}: a cabinet without a grid interpolated something")
                ok = False
            continue
        cab = next(k for k, (_, ids) in CABINETS.items() if int(model) in ids)
        want = expected(grids[cab], CABINETS[cab][0], distance, position, angle, mic)
        error = float(np.max(np.abs(response - want)))
        worst = max(worst, error)
        if error > 1e-6:
            print(f"case {c}: max error {error:.3g}: MISMATCH")
            ok = False
    for exact in cases[:2]:
        i = cases.index(exact)
        cab = next(k for k, (_, ids) in CABINETS.items() if int(exact[3]) in ids)
        want = expected(grids[cab], CABINETS[cab][0], *exact[:3], exact[4])
        if not np.array_equal(got[i], want):
            print(f"case {exact}: not the stored response exactly")
            ok = False
    print(f"{len(cases)} cases, worst error {worst:.3g}: {'ok' if ok else 'MISMATCH'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
