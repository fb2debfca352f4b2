#!/usr/bin/python3
"""Checks the convolution blocks' real FFT against numpy.fft and the blocks
themselves against numpy.convolve, through the convolution probe; and a
response handed over mid-stream against scipy's fftconvolve of the
responses the blocks should play sample by sample, cross-fade included.

Usage: check_convolution.py PROBE
"""

import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy.signal import fftconvolve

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


BLOCK = 16
BLOCKS_PER_HOP = HOP // BLOCK


def played(kind, first, second, swap_block, blocks):
    """Per block: the response taps 0..255 play and the one taps 256.. play
    (as the block's hop began). The slot block switches at once; the cabinet
    fades, one step of 80 % at each hop's middle block, the 15th step exact."""
    def padded(h):
        out = np.zeros(N)
        out[:len(h)] = h
        return out
    current = padded(first) if kind == "slot" else np.zeros(N)
    target, fade = padded(first), 1.0
    head, tail, hop = [], [], current
    for t in range(blocks):
        if t == swap_block:
            target, fade = padded(second), 1.0
            if kind == "slot":
                current = target
        if kind == "cabinet" and t % BLOCKS_PER_HOP == BLOCKS_PER_HOP // 2 and fade > 0.0:
            keep = 0.8
            if fade < 0.05:
                fade, keep = 0.0, 0.0
            current = (1 - keep) * target + keep * current
            fade *= keep
        if t % BLOCKS_PER_HOP == 0:
            hop = current
        head.append(current)
        tail.append(hop)
    return head, tail


def expected_swap(kind, first, second, swap_block, x):
    blocks = len(x) // BLOCK
    head, tail = played(kind, first, second, swap_block, blocks)
    cache = {}

    def convolved(h, part):
        key = (h.tobytes(), part)
        if key not in cache:
            taps = h.copy()
            if part == "head":
                taps[HOP:] = 0.0
            else:
                taps[:HOP] = 0.0
            cache[key] = fftconvolve(x, taps)[:len(x)]
        return cache[key]

    y = np.empty(len(x))
    for t in range(blocks):
        s = slice(t * BLOCK, (t + 1) * BLOCK)
        y[s] = convolved(head[t], "head")[s] + convolved(tail[t], "tail")[s]
    return y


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

        # A second response handed over mid-stream: the slot block early and
        # late in a hop (after its middle the next hop's tail is made again),
        # the cabinet in the middle of its first fade and once settled. Zero
        # latency: the output is compared with no shift at all.
        swaps = [("slot", 2048, 2048, 40 * BLOCKS_PER_HOP + 3), ("slot", 2048, 1500, 40 * BLOCKS_PER_HOP + 11),
                 ("cabinet", 2048, 2048, 7 * BLOCKS_PER_HOP + 3), ("cabinet", 2048, 2048, 20 * BLOCKS_PER_HOP + 12)]
        for kind, taps1, taps2, swap_block in swaps:
            h1 = np.float32(rng.uniform(-1, 1, taps1)).astype(np.float64)
            h2 = np.float32(rng.uniform(-1, 1, taps2)).astype(np.float64)
            x = np.float32(rng.uniform(-1, 1, 60 * HOP)).astype(np.float64)
            write(path("ir1"), h1)
            write(path("ir2"), h2)
            write(path("in"), x)
            run(probe, "swap", kind, path("ir1"), path("ir2"), str(swap_block), path("in"), path("out"))
            y = read(path("out"))
            want = expected_swap(kind, h1, h2, swap_block, x)
            ok &= check(f"{kind} swapped to {taps2} taps before block {swap_block}", y, want, 1e-5)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
