"""Capo Shift moves a steady tone by each of its intervals, -5 to +5
semitones, within 10 cents, tracking fast and stable; and aubio's pitch
tracker, run on the output for a sox tone, hears the same.

Usage: check_effects_capo.py MODEL_RENDER RESOURCES
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy.io import wavfile

from effects_render import RATE, Renderer, pitch_of, sine

INTERVAL, TRACKING = 0, 1
FAST, STABLE = 1, 3


def cents(f, ref):
    return 1200 * np.log2(f / ref)


def aubio_median(left):
    """The median of aubio's pitch track of the output's steady part."""
    with tempfile.TemporaryDirectory(prefix="iw_capo_") as tmp:
        path = os.path.join(tmp, "capo.wav")
        wavfile.write(path, RATE, left.astype(np.float32))
        run = subprocess.run(["aubio", "pitch", "-i", path, "-r", str(RATE), "-m", "yinfft", "-u", "Hz"],
                             capture_output=True, text=True, check=True)
    track = [tuple(map(float, line.split()[:2])) for line in run.stdout.splitlines() if len(line.split()) >= 2]
    return float(np.median([p for t, p in track if 0.6 < t < 1.8 and p > 0]))


def sox_tone(freq, seconds):
    with tempfile.TemporaryDirectory(prefix="iw_capo_tone_") as tmp:
        path = os.path.join(tmp, "tone.wav")
        subprocess.run(["sox", "-n", "-r", str(RATE), "-c", "1", "-b", "32", "-e", "floating-point", path, "synth",
                        str(seconds), "sawtooth", str(freq), "vol", "0.3"], check=True)
        _, data = wavfile.read(path)
    return data.astype(np.float64)


def main():
    tool, resources = sys.argv[1:3]
    render = Renderer(tool, resources)
    problems = []
    f0 = 196.0
    x = sine(f0, 1.5, 0.3)
    for tracking in (FAST, STABLE):
        for n in range(-5, 6):
            left, _ = render.run(430, x, [(INTERVAL, n + 5), (TRACKING, tracking)])
            error = cents(pitch_of(left[RATE // 2:RATE // 2 + 32768]), f0) - 100 * n
            print(f"tracking {tracking}, interval {n:+d}: {error:+.2f} cents off")
            if abs(error) > 10:
                problems.append(f"tracking {tracking}, interval {n:+d}: {error:+.2f} cents")
    tone = sox_tone(f0, 2.0)
    for n in (-5, 3):
        left, _ = render.run(430, tone, [(INTERVAL, n + 5)])
        heard = aubio_median(left)
        error = cents(heard, f0) - 100 * n
        print(f"aubio hears interval {n:+d} at {heard:.2f} Hz: {error:+.2f} cents off")
        if abs(error) > 10:
            problems.append(f"aubio, interval {n:+d}: {heard:.2f} Hz")
    for p in problems:
        print(p)
    print(f"capo: {'FAILED' if problems else 'ok'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
