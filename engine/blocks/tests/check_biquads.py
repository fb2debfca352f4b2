#!/usr/bin/python3
"""Checks the second-order filter blocks against scipy.

For each case the script designs the section itself, in double precision,
from the filter family's design table, runs scipy.signal.lfilter on a unit
impulse, and compares that with the impulse response the engine's block
gives (read through the filter probe). The first-order and second-order
low- and high-pass types at Q = 1/sqrt(2) are also compared with
scipy.signal.butter, which designs them independently.

Usage: check_biquads.py PROBE (the torsacore_filter_probe executable).
"""

import math
import subprocess
import sys

import numpy as np
import scipy.signal as sg

FS = 48000.0
COUNT = 1024
BUTTER_Q = 1.0 / math.sqrt(2.0)
IIR, HALF, SMOOTH, V2 = 258, 295, 9119, 284


def tan_pi(f, rate):
    return math.tan(math.pi * f / rate)


def family(kind, fc, gain, q, rate):
    """(b, a) of the 17-type second-order family."""
    k = tan_pi(fc, rate)
    k2 = k * k
    A = 10.0 ** (gain / 20.0)
    V = 10.0 ** (gain / 40.0)
    m = k / q
    o = 1.0 + m + k2
    b0 = b1 = b2 = c1 = c2 = 0.0
    if kind == 0:
        b0 = 1.0
    elif kind == 1:
        b0 = b1 = k / (1 + k); c1 = (1 - k) / (1 + k)
    elif kind == 2:
        b0 = 1 / (1 + k); b1 = -b0; c1 = (1 - k) / (1 + k)
    elif kind in (3, 4):
        if kind == 3:
            b0 = b2 = k2 / o; b1 = 2 * k2 / o
        else:
            b0 = b2 = 1 / o; b1 = -2 / o
        c1 = 2 * (1 - k2) / o; c2 = (m - 1 - k2) / o
    elif kind == 5:
        h = max(60.0, fc)
        w = tan_pi(h, rate)
        if A > 1:
            P = 1 / w; Z = 1 / math.tan(math.pi * h / (A * rate))
        else:
            Z = 1 / w; P = 1 / math.tan(math.pi * A * h / rate)
        b0 = (P + 1) * A / (Z + 1); b1 = (1 - P) * A / (Z + 1); c1 = (Z - 1) / (Z + 1)
    elif kind == 6:
        if A >= 1:
            W = 1 / k; P = 1 / math.tan(math.pi * min(0.499, A * fc / rate))
        else:
            P = 1 / k; W = 1 / math.tan(math.pi * min(0.499, fc / (rate * A)))
        b0 = (W + 1) / (P + 1); b1 = (1 - W) / (P + 1); c1 = (P - 1) / (P + 1)
    elif kind in (7, 9):
        s = math.sqrt(A / q)
        D = k / (s * q) + k2 + 1
        b0 = (s * k + k2 + 1) / D; b1 = 2 * (k2 - 1) / D; b2 = (k2 - s * k + 1) / D
        c1 = -b1; c2 = (k / (s * q) - 1 - k2) / D
        if kind == 9:
            b0, b1, b2 = b0 / A, b1 / A, b2 / A
    elif kind == 8:
        b0 = m / o; b2 = -m / o; c1 = 2 * (1 - k2) / o; c2 = (m - 1 - k2) / o
    elif kind == 10:
        b0 = 1 + (A - 1) * m / o; b1 = 2 * (k2 - 1) / o; b2 = (1 - A * m + k2) / o
        c1 = -b1; c2 = (m - 1 - k2) / o
    elif kind == 11:
        b0 = -1.0
    elif kind == 12:
        G = 1 / (m + V + V * k2)
        b0 = (V + V * V * m + V * k2) * G; b1 = (2 * k2 * V - 2 * V) * G
        c1 = -b1; c2 = -(V - m + V * k2) * G; b2 = (V - V * V * m + V * k2) * G
    elif kind == 13:
        B = math.sqrt(V) * m
        G = 1 / (B + V + k2)
        b0 = (B * V + V + k2 * V * V) * G; b1 = (2 * V * V * k2 - 2 * V) * G
        b2 = (V - B * V + k2 * V * V) * G; c1 = -(2 * k2 - 2 * V) * G; c2 = -(V - B + k2) * G
    elif kind == 14:
        B = math.sqrt(V) * m
        G = 1 / (B + 1 + V * k2)
        b0 = (B + V + k2) * V * G; b1 = (2 * k2 - 2 * V) * V * G; b2 = (V - B + k2) * V * G
        c1 = -(2 * V * k2 - 2) * G; c2 = -(1 - B + V * k2) * G
    elif kind == 15:
        b2 = 1.0; b0 = (1 - m + k2) / o; b1 = (2 * k2 - 2) / o; c1 = -b1; c2 = -b0
    elif kind == 16:
        p = math.exp(-2 * math.pi * fc / rate)
        c1 = p; b0 = 1 - p
    return [b0, b1, b2], [1.0, -c1, -c2]


def v2(kind, fc, gain, q):
    """(b, a) of Biquad V2 with its gains settled: out = d x + H(i x + g out[n-1])."""
    k = tan_pi(fc, FS)
    k2 = k * k
    G = 10.0 ** (gain / 20.0)
    E = 10.0 ** (abs(gain) / 20.0) - 1.0
    p = math.exp(-2 * math.pi * fc / FS)
    m = k / q
    D = m + k2 + 1
    c = k / (k + 1)
    qq = (k - 1) / (k + 1)
    b0 = b1 = b2 = a1 = a2 = 0.0
    dry = fb = inp = 0.0
    if kind in (1, 2):
        b0 = b1 = c; a1 = qq
    elif kind in (3, 4):
        b0 = 1 / (k + 1); b1 = -b0; a1 = qq
    elif kind in (5, 6):
        b0 = b2 = k2 / D; b1 = 2 * k2 / D
    elif kind in (7, 8, 9, 13):
        b0 = m / D; b2 = -m / D
    elif kind in (10, 11):
        b0 = b2 = 1 / D; b1 = -2 / D
    elif kind in (12, 14, 15, 17):
        a1 = -p; b0 = 1 - p
    elif kind == 16:
        b0 = b1 = b2 = k2 / D
    else:
        b0 = 1.0
    if 5 <= kind <= 11 or kind in (13, 16):
        a1 = 2 * (k2 - 1) / D; a2 = (k2 - m + 1) / D
    if kind in (2, 4, 6, 9, 11, 15):
        dry = 1.0
        if gain >= 0:
            inp = E
        else:
            u = 1 + E * b0
            a1, a2 = (a1 + E * b1) / u, (a2 + E * b2) / u
            b0, b1, b2 = -E * b0 / u, -E * b1 / u, -E * b2 / u
            inp = 1.0
    elif kind == 8:
        dry = 1.0
        if gain >= 0:
            inp = E
        else:
            fb = -E
    elif kind in (12, 13):
        dry = G; inp = 1.0
    elif kind == 17:
        dry = 1.0; inp = -1.0
    else:
        inp = 1.0
    N = np.array([b0, b1, b2])
    Dn = np.array([1.0, a1, a2])
    num = dry * Dn + inp * N
    den = np.append(Dn, 0.0) - fb * np.concatenate([[0.0], N])
    return list(np.append(num, 0.0)), list(den)


def probe(exe, block, kind, fc, gain, q):
    run = subprocess.run([exe, "biquad", str(block), str(kind), repr(fc), repr(gain), repr(q), str(COUNT)],
                         capture_output=True, text=True, check=False)
    if run.returncode != 0:
        raise RuntimeError(run.stderr)
    return np.array([float(v) for v in run.stdout.split()])


def compare(label, got, b, a, tolerance):
    impulse = np.zeros(COUNT)
    impulse[0] = 1.0
    want = sg.lfilter(b, a, impulse)
    scale = max(1.0, np.max(np.abs(want)))
    err = np.max(np.abs(got - want)) / scale
    ok = len(got) == COUNT and err <= tolerance
    print("%-58s %.2e %s" % (label, err, "ok" if ok else "FAIL"))
    return ok


def main():
    exe = sys.argv[1]
    results = []
    # The whole family at full rate: a boost and a cut where the gain matters.
    for kind in range(17):
        for gain in (9.0, -7.5):
            for fc, q in ((1000.0, 0.7071), (4500.0, 2.5)):
                b, a = family(kind, fc, gain, q, FS)
                results.append(compare("2nd order type %d fc %g gain %g Q %g" % (kind, fc, gain, q),
                                       probe(exe, IIR, kind, fc, gain, q), b, a, 2e-4))
    # The half-rate block designs at half the engine rate.
    for kind in (3, 4, 7, 13, 14, 16):
        b, a = family(kind, 2000.0, 6.0, 1.2, FS / 2)
        results.append(compare("half rate type %d fc 2000" % kind, probe(exe, HALF, kind, 2000.0, 6.0, 1.2),
                               b, a, 2e-4))
    # The gliding variant once its coefficients have settled.
    for kind in (3, 7, 14):
        b, a = family(kind, 800.0, -4.0, 0.9, FS)
        results.append(compare("smooth type %d fc 800" % kind, probe(exe, SMOOTH, kind, 800.0, -4.0, 0.9), b, a,
                               2e-4))
    # Every V2 type, boosts and cuts.
    for kind in range(18):
        for gain in (6.0, -6.0):
            b, a = v2(kind, 1200.0, gain, 0.8)
            results.append(compare("V2 type %d gain %g" % (kind, gain), probe(exe, V2, kind, 1200.0, gain, 0.8),
                                   b, a, 2e-4))
    # Butterworth low- and high-pass designs of scipy's own.
    for kind, order, btype in ((1, 1, "lowpass"), (2, 1, "highpass"), (3, 2, "lowpass"), (4, 2, "highpass")):
        for block, rate in ((IIR, FS), (HALF, FS / 2)):
            b, a = sg.butter(order, 1000.0, btype=btype, fs=rate)
            results.append(compare("type %d against butter(%d, %s) at %g Hz" % (kind, order, btype, rate),
                                   probe(exe, block, kind, 1000.0, 0.0, BUTTER_Q), b, a, 2e-4))
    failed = results.count(False)
    print("%d of %d cases match" % (len(results) - failed, len(results)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
