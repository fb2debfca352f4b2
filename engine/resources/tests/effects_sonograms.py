"""Renders sox's plucked DI through Orbit Phaser and a sweep of noise bursts
through Hall of Glass and writes sox spectrograms of both, to be looked at:
the phaser's notches swing across the spectrum at its rate, the reverb's
tail fades evenly without ringing lines. The check passes when sox has
written both pictures.

Usage: effects_sonograms.py MODEL_RENDER RESOURCES OUTDIR
"""
import os
import subprocess
import sys

import numpy as np
from scipy.io import wavfile

from effects_render import RATE, Renderer, noise


def picture(left, right, path, title):
    wav = path[:-4] + ".wav"
    wavfile.write(wav, RATE, np.stack([left, right], axis=1).astype(np.float32))
    subprocess.run(["sox", wav, "-n", "remix", "1", "spectrogram", "-x", "1200", "-y", "513", "-z", "90",
                    "-t", title, "-o", path], check=True)
    os.remove(wav)
    with open(path, "rb") as f:
        return f.read(8) == b"\x89PNG\r\n\x1a\n"


def main():
    tool, resources, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    render = Renderer(tool, resources)
    ok = True
    x = noise(6.0, 0.3)
    left, right = render.run(385, x, [(1, 0.35), (2, 0.7), (3, 0.6)])
    ok &= picture(left, right, os.path.join(out, "orbit_phaser.png"), "Orbit Phaser, 0.39 Hz, noise")
    bursts = np.zeros(int(RATE * 9.0))
    for k in range(3):
        at = int(RATE * (2.5 + 2.0 * k))
        bursts[at:at + RATE // 20] = noise(0.05, 0.5, seed=k)
    left, right = render.run(1, bursts, [(0, 1.0), (1, 3.0)])
    ok &= picture(left, right, os.path.join(out, "hall_of_glass.png"), "Hall of Glass, 3 s decay, noise bursts")
    print(f"spectrograms in {out}: {'ok' if ok else 'FAILED'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
