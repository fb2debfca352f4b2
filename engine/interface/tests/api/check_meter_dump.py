"""Decodes the engine's meter area with struct, independently of the engine.

Usage: check_meter_dump.py PROBE BUNDLE_DIR. The probe feeds levels to path
A's input and, negated, to the second channel of path A's output, then dumps
the 2240-byte area; this script works out what each record must hold.
"""

import os
import struct
import subprocess
import sys
import tempfile

LEVELS = [-20.0, -12.5, -12.50004, 1.5, -3.25, -3.25, 0.75]
RECORD = struct.Struct("<iB3xffB3xfIB3xfI16x")
THRESHOLD = 9e-5


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def expected_channel(values, low, high):
    """Sum, count and flag as the engine keeps them from the low bound on."""
    total, count, flag, last = f32(low), 1, 0, 0.0
    for v in (f32(x) for x in values):
        if abs(v - last) < THRESHOLD:
            continue
        last = v
        flag |= v > high
        total = f32(total + v)
        count += 1
    return total, count, flag


def main():
    probe, bundle = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "meters.bin")
        args = [probe, "meter-dump", os.path.join(bundle, "model_database.bin"),
                os.path.join(bundle, "image_pack.bin"), out] + [repr(v) for v in LEVELS]
        result = subprocess.run(args, capture_output=True, text=True, check=False)
        if result.returncode != 0:
            print(f"probe failed ({result.returncode}): {result.stderr.strip()}")
            return 1
        with open(out, "rb") as f:
            area = f.read()
    if len(area) != 2240:
        print(f"area of {len(area)} bytes")
        return 1
    low, high = -60.0, 0.0
    watching = {0, 9, 19}
    for position in range(40):
        at = (position // 20) * 1120 + (position % 20) * 56
        raw = area[at:at + 56]
        in_dsp = position % 20
        if in_dsp not in (0, 9, 10, 19):
            if raw != bytes(56):
                failures.append(f"position {position}: slot record not empty")
            continue
        kind, watch, lo, hi, flag0, sum0, count0, flag1, sum1, count1 = RECORD.unpack(raw)
        padding = raw[5:8] + raw[17:20] + raw[29:32] + raw[40:56]
        want_kind = 1 if in_dsp in (0, 10) else 2
        s0, c0, g0 = f32(low), 1, 0
        s1, c1, g1 = f32(low), 1, 0
        if position == 0:
            s0, c0, g0 = expected_channel(LEVELS, low, high)
        if position == 9:
            s1, c1, g1 = expected_channel([-v for v in LEVELS], low, high)
        want = (want_kind, int(position in watching), low, high, g0, s0, c0, g1, s1, c1)
        got = (kind, watch, lo, hi, flag0, sum0, count0, flag1, sum1, count1)
        if got != want or padding != bytes(len(padding)):
            failures.append(f"position {position}: got {got}, want {want}")
        print(f"position {position:2}: kind {kind} watching {watch} sums {sum0:.5f}/{count0} {sum1:.5f}/{count1}")
    for failure in failures:
        print("MISMATCH", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
