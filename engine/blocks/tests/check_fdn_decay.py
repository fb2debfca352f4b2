#!/usr/bin/python3
"""Checks the decay of the two feedback-delay reverbs: the Schroeder
backward integral of each block's impulse response (both outputs) gives a
measured T60, which must agree within 10% with the T60 that the blocks'
loop gains predict.

Each line k loses 20 log10(g_k) dB per pass of L_k samples. With the
mixing lossless and spreading energy evenly over the delay memory, the
network's energy decays at sum(20 log10 g_k) / sum(L_k) dB per sample, so
    T60 = -3 sum(L_k) / (R sum(log10 g_k)),
with g_k = 10^x approximated by the quadratic 0.642857 (x + 1.2)^2 +
0.0742857 at x = -3 L_k / (R decay), clamped to [0.1, 1]. That quadratic
makes each pass lose less than 60 dB over the decay time, so the measured
decay must also come out clearly longer than the nominal one.

The damping frequency is set at or above 0.45 R, where the damping shelf
is flat, and the low ratio is 1, so the loop filters are the gains alone.

Usage: check_fdn_decay.py PROBE, where PROBE is torsacore_fdn_probe.
"""

import os
import subprocess
import sys
import tempfile

import numpy as np

R = 24000.0
SETS_12 = {
    0: [361, 512, 529, 625, 729, 841, 961, 343, 1331, 1369, 289, 1681],
    1: [841, 961, 1024, 1331, 1369, 1681, 1849, 2187, 2197, 2209, 2401, 2809],
    2: [1331, 1369, 1681, 1849, 2048, 2187, 2197, 2209, 2401, 2809, 3125, 3481],
}
LINES_16 = [845, 910, 980, 1055, 1136, 1223, 1317, 1418, 1527, 1644, 1771, 1907, 2053, 2211, 2381, 2534]


def quad_exp10(x):
    if x > 0.0:
        return 1.0
    if x < -1.0:
        return 0.1
    return 0.642857 * (x + 1.2) ** 2 + 0.0742857


def predicted_t60(lengths, decay):
    gains = [quad_exp10(-3.0 / max(0.001, decay) * n / R) for n in lengths]
    return -3.0 * sum(lengths) / (R * sum(np.log10(gains)))


def impulse_response(probe, block, seconds, params):
    blocks = int(seconds * R / 8) + 1
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "ir.f32")
        result = subprocess.run([probe, str(block), path, str(blocks), *params],
                                capture_output=True, text=True, check=False)
        if result.returncode != 0:
            raise RuntimeError(f"probe failed: {result.stderr.strip()}")
        data = np.fromfile(path, dtype="<f4").astype(np.float64)
    return data.reshape(-1, 2)


def schroeder_t60(ir, top_db=-5.0, bottom_db=-35.0):
    energy = np.sum(ir * ir, axis=1)
    edc = np.cumsum(energy[::-1])[::-1]
    edc_db = 10.0 * np.log10(np.maximum(edc / edc[0], 1e-300))
    span = np.nonzero((edc_db <= top_db) & (edc_db >= bottom_db))[0]
    if len(span) < 100:
        raise RuntimeError("decay curve too short to fit")
    t = span / R
    slope, _ = np.polyfit(t, edc_db[span], 1)
    return -60.0 / slope


def main() -> int:
    probe = sys.argv[1]
    cases = [
        # what, block, lengths, nominal decay, parameters
        ("12 lines, set 0, 2 s", 40016, SETS_12[0], 2.0, ["i0=0", "f1=2.0", "f2=12000"]),
        ("12 lines, set 1, 1.5 s", 40016, SETS_12[1], 1.5, ["i0=1", "f1=1.5", "f2=12000"]),
        ("12 lines, set 2, 3 s, slower rotation", 40016, SETS_12[2], 3.0, ["i0=2", "f1=3.0", "f2=12000", "f3=0.3"]),
        ("16 lines, 2 s", 40038, LINES_16, 2.0, ["f0=2.0", "f1=12000"]),
        ("16 lines, 1 s, set 1, plain Hadamard", 40038, LINES_16, 1.0,
         ["f0=1.0", "f1=12000", "i6=1", "i8=0", "f3=-1"]),
    ]
    failures = 0
    for what, block, lengths, decay, params in cases:
        expected = predicted_t60(lengths, decay)
        ir = impulse_response(probe, block, 3.0 * expected, params)
        if not np.all(np.isfinite(ir)):
            print(f"FAIL {what}: non-finite output")
            failures += 1
            continue
        measured = schroeder_t60(ir)
        error = measured / expected - 1.0
        ok = abs(error) <= 0.10 and measured > 1.3 * decay
        print(f"{'ok  ' if ok else 'FAIL'} {what}: measured T60 {measured:.3f} s, "
              f"predicted {expected:.3f} s ({100 * error:+.1f}%), nominal {decay:.2f} s")
        failures += 0 if ok else 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
