#!/usr/bin/python3
"""Checks the 2048-point real FFT of the reverb group against numpy.fft.rfft
(bin 0 of the block's spectrum packs DC and Nyquist), and that its inverse
returns the signal.

Usage: check_real_fft.py PROBE, where PROBE is torsacore_reverb_probe.
"""

import os
import subprocess
import sys
import tempfile

import numpy as np


def signals():
    rng = np.random.default_rng(0x5EED)
    n = np.arange(2048)
    yield "noise", rng.uniform(-1.0, 1.0, 2048)
    yield "impulse at 1", (n == 1).astype(float)
    yield "odd-bin tone", np.cos(2 * np.pi * 301 * n / 2048 + 0.3)
    yield "even-bin tone and DC", 0.25 + np.sin(2 * np.pi * 512 * n / 2048 + 0.1)
    yield "Nyquist", np.where(n % 2 == 0, 1.0, -1.0)
    yield "loud noise", 1000.0 * rng.standard_normal(2048)


def main() -> int:
    probe = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        src, spec_path, back_path = (os.path.join(folder, name) for name in ("x.f32", "X.f32", "back.f32"))
        for name, x in signals():
            x = x.astype("<f4")
            x.tofile(src)
            result = subprocess.run([probe, "fft", src, spec_path, back_path], capture_output=True, text=True,
                                    check=False)
            if result.returncode != 0:
                print(f"{name}: probe failed: {result.stderr.strip()}")
                failures += 1
                continue
            got = np.fromfile(spec_path, dtype="<f4").astype(np.float64)
            back = np.fromfile(back_path, dtype="<f4").astype(np.float64)
            want = np.fft.rfft(x.astype(np.float64))
            packed = got[0::2] + 1j * got[1::2]
            scale = max(1.0, np.abs(want).max())
            # Bins 1..1023 directly; bin 0 holds DC (real) and Nyquist (imaginary).
            err_bins = np.abs(packed[1:] - want[1:1024]).max() / scale
            err_dc = abs(got[0] - want[0].real) / scale
            err_nyquist = abs(got[1] - want[1024].real) / scale
            err_back = np.abs(back - x).max() / max(1e-30, np.abs(x).max())
            # Odd bins use a first-order twiddle: a few parts in 10^6.
            ok = err_bins < 2e-5 and err_dc < 1e-6 and err_nyquist < 1e-6 and err_back < 2e-5
            print(f"{name}: bins {err_bins:.2e}, DC {err_dc:.2e}, Nyquist {err_nyquist:.2e}, "
                  f"round trip {err_back:.2e} (relative) {'ok' if ok else 'MISMATCH'}")
            failures += not ok
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
