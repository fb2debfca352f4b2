#!/usr/bin/python3
"""Checks the 2x half-band pair against scipy: builds the filter's transfer
function from the published branch coefficients, takes its response with
scipy.signal.freqz, and compares it with the spectra of the engine's
interpolator and decimator impulse responses. The filter must be flat in the
pass band and at least 78 dB down in the stop band, in both.

Usage: check_halfband.py PROBE (the torsacore_filter_probe executable).
"""

import subprocess
import sys

import numpy as np
import scipy.signal as sg

BRANCH_A = [0.2059323, 0.5693394, 0.8229593, 0.9694535]
BRANCH_B = [0.057516854, 0.39220408, 0.71391267, 0.9042698]
COUNT = 4096          # base-rate samples; the responses have died out long before
POINTS = 4096
PASS_EDGE = 0.45      # fractions of the high rate's Nyquist frequency
STOP_EDGE = 0.53


def branch(coefs):
    """A branch's transfer function in z^-1: sections (c + z^-2) / (1 + c z^-2)."""
    b, a = np.array([1.0]), np.array([1.0])
    for c in coefs:
        b = np.convolve(b, [c, 0.0, 1.0])
        a = np.convolve(a, [1.0, 0.0, c])
    return b, a


def reference():
    """(B(z^2) + z^-1 A(z^2)) / 2, unity gain at DC."""
    ba, aa = branch(BRANCH_A)
    bb, ab = branch(BRANCH_B)
    n1 = np.convolve(bb, aa)
    n2 = np.concatenate([[0.0], np.convolve(ba, ab)])
    size = max(len(n1), len(n2))
    num = np.pad(n1, (0, size - len(n1))) + np.pad(n2, (0, size - len(n2)))
    den = np.convolve(aa, ab)
    _, h = sg.freqz(num, den, worN=POINTS, fs=2.0)
    return 0.5 * h


def spectrum(samples):
    return np.fft.rfft(samples, 2 * POINTS)[:POINTS]


def db(h):
    return 20.0 * np.log10(np.maximum(np.abs(h), 1e-12))


def main():
    run = subprocess.run([sys.argv[1], "halfband", str(COUNT)], capture_output=True, text=True, check=False)
    if run.returncode != 0:
        print("probe failed: " + run.stderr)
        return 1
    lines = run.stdout.strip().split("\n")
    up = np.array([float(v) for v in lines[0].split()])
    even = np.array([float(v) for v in lines[1].split()])
    odd = np.array([float(v) for v in lines[2].split()])
    if len(up) != 2 * COUNT or len(even) != COUNT or len(odd) != COUNT:
        print("probe output has the wrong length")
        return 1

    # The decimator's high-rate impulse response interleaves its replies to
    # an even impulse (branch A) and an odd one (branch B); the odd one
    # answers one high-rate sample early, so it sits before the even one.
    down = np.zeros(2 * COUNT)
    down[0::2] = odd
    down[1::2] = even
    # The interpolator makes two full-gain samples of each input: a gain of 2
    # against a zero-stuffed input.
    up = 0.5 * up

    freqs = np.linspace(0.0, 1.0, POINTS, endpoint=False)
    passband = freqs <= PASS_EDGE
    stopband = freqs >= STOP_EDGE
    ref = db(reference())
    failures = 0
    for name, h in (("interpolator", spectrum(up)), ("decimator", spectrum(down))):
        mag = db(h)
        worst_pass = np.max(np.abs(mag[passband]))
        worst_stop = np.max(mag[stopband])
        # Where scipy's response is above the float noise floor, ours follows it.
        audible = ref > -100.0
        worst_diff = np.max(np.abs(mag[audible] - ref[audible]))
        ok = worst_pass < 0.01 and worst_stop <= -78.0 and worst_diff < 0.5
        print("%s: pass band within %.2g dB, stop band %.1f dB down, %.3g dB from freqz: %s"
              % (name, worst_pass, -worst_stop, worst_diff, "ok" if ok else "FAIL"))
        failures += not ok
    ref_stop = np.max(ref[stopband])
    if ref_stop > -78.0:
        print("freqz itself is only %.1f dB down in the stop band" % -ref_stop)
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
