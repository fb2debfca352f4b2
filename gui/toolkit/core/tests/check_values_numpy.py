"""The widget's value arithmetic against numpy's.

Usage: check_values_numpy.py PROBE

A seeded sweep of ranges, float ranges and values goes through the probe's
"values" command: the linear value mapper both ways in float32, the value
fraction in float64 and then float32, and FormatValue against python's '%f'.
Every result must equal numpy's bit for bit.
"""
import struct
import subprocess
import sys

import numpy as np

f32 = np.float32
INT32_MIN, INT32_MAX = -2**31, 2**31 - 1

RANGES = [(0, 100), (-100, 100), (0, 32767), (0, 1), (5, 5), (10, 3), (-7, -3), (INT32_MIN, INT32_MAX),
          (2**30, 2**30 + 1), (-1000000, 5)]
FLOAT_RANGES = [(0.0, 1.0), (-10.0, 10.0), (0.5, 0.5), (1.0, 0.0), (-60.0, 6.0), (20.0, 20000.0),
                (-1e-3, 1e-3), (0.1, 0.7)]


def bits(x):
    return struct.unpack('<I', struct.pack('<f', float(x)))[0]


def from_bits(text):
    return f32(struct.unpack('<f', struct.pack('<I', int(text, 16)))[0])


def to_float(v, lo, hi, low, high):
    span = f32(hi) - f32(lo)
    fraction = f32(0) if span == 0 else (f32(v) - f32(lo)) / span
    return fraction * (high - low) + low


def to_int(x_in, lo, hi, low, high):
    span = f32(hi) - f32(lo)
    rng = high - low
    x = f32(0) if rng == 0 else (x_in - low) / rng * span
    x = np.trunc(x + f32(0.5)) if x >= 0 else np.trunc(x - f32(0.5))
    if np.isnan(x):
        x = f32(0)
    v = np.float64(lo) + np.float64(x)
    if v >= 2147483647.0:
        return INT32_MAX
    if v <= -2147483648.0:
        return INT32_MIN
    return int(v)


def fraction(v, lo, hi):
    if lo == hi:
        return f32(0)
    q = np.float64(v - lo) / np.float64(hi - lo)
    return f32(min(max(q, 0.0), 1.0))


def clamp_like_set_value(v, lo, hi):
    if v < lo:
        v = lo
    if v > hi:
        v = hi
    return v


def main():
    probe = sys.argv[1]
    rng = np.random.default_rng(20240601)
    cases, expected = [], []
    for lo, hi in RANGES:
        a, b = min(lo, hi), max(lo, hi)
        values = [lo, hi, (lo + hi) // 2, INT32_MIN, INT32_MAX, 0]
        values += [int(v) for v in rng.integers(a - 10, b + 11, size=40, dtype=np.int64)]
        values = [min(max(v, INT32_MIN), INT32_MAX) for v in values]
        for v in values:
            cases.append(f'fraction {v} {lo} {hi}')
            expected.append(f'{bits(fraction(v, lo, hi)):08x}')
        for low_d, high_d in FLOAT_RANGES:
            low, high = f32(low_d), f32(high_d)
            for v in values:
                cases.append(f'tofloat {v} {lo} {hi} {bits(low):08x} {bits(high):08x}')
                expected.append(f'{bits(to_float(v, lo, hi, low, high)):08x}')
                shown = clamp_like_set_value(v, lo, hi)
                cases.append(f'format {v} {lo} {hi} {bits(low):08x} {bits(high):08x}')
                expected.append('%f' % float(to_float(shown, lo, hi, low, high)))
            # Floats across the range and past it, and exact half steps.
            floats = list(rng.uniform(min(low, high) - 1, max(low, high) + 1, size=30).astype(np.float32))
            if hi != lo and high != low:
                step = (high - low) / (f32(hi) - f32(lo))
                floats += [low + step * f32(k + 0.5) for k in range(-3, 4)]
            floats += [f32(1e30), f32(-1e30), f32(np.nan), low, high]
            for x in floats:
                x = f32(x)
                cases.append(f'toint {bits(x):08x} {lo} {hi} {bits(low):08x} {bits(high):08x}')
                expected.append(str(to_int(x, lo, hi, low, high)))

    out = subprocess.run([probe, 'values'], input='\n'.join(cases) + '\n', capture_output=True, text=True,
                         check=True).stdout.splitlines()
    if len(out) != len(cases):
        sys.exit(f'{len(out)} results for {len(cases)} cases')
    bad = [(c, e, o) for c, e, o in zip(cases, expected, out) if e != o]
    for c, e, o in bad[:20]:
        print(f'{c}: numpy {e}, probe {o}')
    if bad:
        sys.exit(f'{len(bad)} of {len(cases)} cases differ')
    print(f'{len(cases)} cases agree')


if __name__ == '__main__':
    np.seterr(all='ignore')
    main()
