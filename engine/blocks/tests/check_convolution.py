#!/usr/bin/python3
"""Checks the convolution blocks' real FFT against numpy.fft and the blocks
themselves against numpy.convolve, through the convolution probe.

Usage: check_convolution.py PROBE
"""

import os
import subprocess
import sys
import tempfile

import numpy as np

N = 2048
HOP = 256


def run(probe, *args):
    result = subprocess.run([probe, *args], capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise RuntimeError(f"probe {' '.join(args)} failed ({result.returncode}): {result.stderr.strip()}")


def write(path, samples):
    np.asarray(samples, dtype="<f4").tofile(path)


def read(path):
    return np.fromfile(path, dtype="<f4").astype(np.float64)


def pack(spectrum):
    """numpy's n/2 + 1 bins in the probe's packed order."""
    out = np.empty(N)
    out[0] = spectrum[0].real
    out[1] = spectrum[N // 2].real
    out[2::2] = spectrum[1:N // 2].real
    out[3::2] = spectrum[1:N // 2].imag
    return out


def check(name, got, want, tolerance):
    peak = float(np.max(np.abs(want)))
    error = float(np.max(np.abs(got - want)))
    ok = error <= tolerance * peak
    print(f"{name}: max error {error:.3g}, peak {peak:.3g}: {'ok' if ok else 'MISMATCH'}")
    return ok


def main():
    probe = sys.argv[1]
    rng = np.random.default_rng(0x5EED2048)
    ok = True
    with tempfile.TemporaryDirectory() as folder:
        path = lambda name: os.path.join(folder, name)

        # Frames: random, an impulse, a constant, one cosine on a bin.
        frames = [rng.uniform(-1, 1, N) for _ in range(6)]
        impulse = np.zeros(N)
        impulse[37] = 1.0
        frames += [impulse, np.full(N, 0.5), np.cos(2 * np.pi * 100 * np.arange(N) / N)]
        frames = [np.float32(f).astype(np.float64) for f in frames]
        write(path("frames"), np.concatenate(frames))
        run(probe, "rfft", "forward", path("frames"), path("spectra"))
        got = read(path("spectra")).reshape(-1, N)
        for i, frame in enumerate(frames):
            ok &= check(f"forward frame {i}", got[i], pack(np.fft.rfft(frame)), 1e-5)

        spectra = [np.fft.rfft(rng.uniform(-1, 1, N)) for _ in range(4)]
        packed = [np.float32(pack(s)).astype(np.float64) for s in spectra]
        write(path("packed"), np.concatenate(packed))
        run(probe, "rfft", "backward", path("packed"), path("signals"))
        got = read(path("signals")).reshape(-1, N)
        for i, p in enumerate(packed):
            bins = np.empty(N // 2 + 1, dtype=complex)
            bins[0] = p[0]
            bins[N // 2] = p[1]
            bins[1:N // 2] = p[2::2] + 1j * p[3::2]
            ok &= check(f"backward frame {i}", got[i], N * np.fft.irfft(bins, N), 1e-5)

        # Random input through random responses, over many hops; the cabinet
        # block once its cross-fade has settled (16 hops).
        cases = [("slot", 2048, 48), ("slot", 1500, 40), ("slot", 256, 20), ("slot", 257, 20),
                 ("cabinet", 2048, 48)]
        for kind, taps, hops in cases:
            h = np.float32(rng.uniform(-1, 1, taps)).astype(np.float64)
            x = np.float32(rng.uniform(-1, 1, hops * HOP)).astype(np.float64)
            write(path("ir"), h)
            write(path("in"), x)
            run(probe, "convolve", kind, path("ir"), path("in"), path("out"))
            y = read(path("out"))
            want = np.convolve(x, h)[:len(x)]
            start = 16 * HOP if kind == "cabinet" else 0
            ok &= check(f"{kind} {taps} taps over {hops} hops", y[start:], want[start:], 1e-5)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
