#!/usr/bin/python3
"""Checks the spring reverb's low-pass: scipy's sosfreqz of the sections the
block uses must show the elliptic design (0.5 dB ripple to 5.5 kHz, about
66 dB down from 6 kHz at 24 kHz), and the block itself must measure that
response.

With one stage and no dispersion the spring is the low-pass, a 2:1 step
down, a pure delay, a 1:2 step up and the low-pass again. A sine at f then
comes out with the gain |H(f)|^2, and its image at 12 kHz - f with
|H(f)| |H(12 kHz - f)|, which measures the stop band.

Usage: check_spring_lowpass.py PROBE, where PROBE is torsacore_reverb_probe.
"""

import os
import subprocess
import sys
import tempfile

import numpy as np
import scipy.signal

RATE = 24000.0  # the spring's half-rate signal
SETTLE = 8000
WINDOW = 2400  # 0.1 s: whole periods of every multiple of 10 Hz


def db(x):
    return 20.0 * np.log10(np.maximum(np.abs(x), 1e-300))


def run(probe, *args):
    result = subprocess.run([probe, *args], capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise RuntimeError(f"probe {' '.join(args)} failed: {result.stderr.strip()}")
    return result.stdout


def main() -> int:
    probe = sys.argv[1]
    rows = [list(map(float, line.split())) for line in run(probe, "spring-lowpass").splitlines()]
    sos = np.array([[b0, b1, b2, 1.0, -c1, -c2] for b0, b1, b2, c1, c2 in rows])
    failures = 0

    def response(f):
        return np.abs(scipy.signal.sosfreqz(sos, worN=np.atleast_1d(f), fs=RATE)[1])

    grid = np.arange(0.0, 12000.0, 5.0)
    h = db(response(grid))
    passband = h[grid <= 5500.0]
    ripple = passband.max() - passband.min()
    stop = h[grid >= 6000.0].max()
    print(f"design: ripple {ripple:.3f} dB to 5.5 kHz, peak {passband.max():.4f} dB; "
          f"at most {stop:.2f} dB from 6 kHz")
    if not (0.4 < ripple < 0.55 and abs(passband.max()) < 0.01):
        print("FAIL: passband ripple is not about 0.5 dB")
        failures += 1
    if not (-68.0 < stop < -65.0):
        print("FAIL: stop band is not about 66 dB down")
        failures += 1

    n = np.arange(SETTLE + WINDOW)
    tail = np.arange(SETTLE, SETTLE + WINDOW)
    with tempfile.TemporaryDirectory() as folder:
        src = os.path.join(folder, "in.f32")
        dst = os.path.join(folder, "out.f32")
        for f in [100.0, 500.0, 1000.0, 2000.0, 3000.0, 4000.0, 5000.0, 5500.0, 5800.0, 5900.0]:
            (0.5 * np.sin(2 * np.pi * f * n / RATE)).astype("<f4").tofile(src)
            run(probe, "spring", src, dst, "1")
            y = np.fromfile(dst, dtype="<f4").astype(np.float64)[SETTLE:]
            if len(y) != WINDOW:
                print(f"FAIL: {len(y) + SETTLE} output samples for {SETTLE + WINDOW}")
                return 1

            def amplitude(freq):
                return 2.0 * abs(np.dot(y, np.exp(-2j * np.pi * freq * tail / RATE))) / WINDOW / 0.5

            image = 12000.0 - f
            hf, hi = response(f)[0], response(image)[0]
            want_main, got_main = db(hf * hf), db(amplitude(f))
            want_image, got_image = db(hf * hi), db(amplitude(image))
            ok_main = abs(got_main - want_main) < 0.02
            # The image sits 60 to 150 dB down; beyond -110 dB float rounding
            # of the block is as loud as the image itself.
            ok_image = want_image < -110.0 or abs(got_image - want_image) < 0.5
            print(f"{f:6.0f} Hz: gain {got_main:8.3f} dB (sosfreqz^2 {want_main:8.3f}); "
                  f"image at {image:5.0f} Hz {got_image:8.2f} dB (predicted {want_image:8.2f}) "
                  f"{'ok' if ok_main and ok_image else 'MISMATCH'}")
            failures += not (ok_main and ok_image)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
