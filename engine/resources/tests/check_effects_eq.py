"""Fivefold EQ against scipy: with the high pass at 19.9 Hz, the low pass at
20,100 Hz and the bands flat its response is flat from 30 Hz to 16 kHz
(0.1 dB); with bands set, it equals the product of the same designs
computed by scipy (0.5 dB), on both channels.

Usage: check_effects_eq.py MODEL_RENDER RESOURCES
"""
import sys

import numpy as np
from scipy import signal as sps

from effects_designs import biquad
from effects_render import RATE, Renderer, impulse

LOW_MID_Q, HIGH_MID_Q = 0.9, 1.0
CASES = [
    dict(hpf=19.9, lw=0.7, lf=110.0, lg=0.0, lmf=250.0, lmg=0.0, hmf=3040.0, hmg=0.0, hw=0.7, hf=8000.0, hg=0.0,
         lpf=20100.0),
    dict(hpf=80.0, lw=0.7, lf=120.0, lg=6.0, lmf=400.0, lmg=-8.0, hmf=2500.0, hmg=5.0, hw=0.9, hf=7000.0, hg=-6.0,
         lpf=12000.0),
    dict(hpf=19.9, lw=1.5, lf=300.0, lg=-12.0, lmf=1000.0, lmg=12.0, hmf=6000.0, hmg=-10.0, hw=0.4, hf=3000.0,
         hg=9.0, lpf=20100.0),
    dict(hpf=300.0, lw=0.3, lf=60.0, lg=15.0, lmf=150.0, lmg=-15.0, hmf=700.0, hmg=15.0, hw=1.8, hf=15000.0,
         hg=-15.0, lpf=4000.0),
]
KEYS = ["hpf", "lw", "lf", "lg", "lmf", "lmg", "hmf", "hmg", "hw", "hf", "hg", "lpf"]  # engine indexes 0..11


def designed(c, f):
    h = np.ones(len(f), complex)
    stages = [(4 if c["hpf"] > 20 else 0, c["hpf"], 0.0, 0.7071), (13, c["lf"], c["lg"], c["lw"]),
              (12, c["lmf"], c["lmg"], LOW_MID_Q), (12, c["hmf"], c["hmg"], HIGH_MID_Q),
              (14, c["hf"], c["hg"], c["hw"]), (3 if c["lpf"] < 20000 else 0, c["lpf"], 0.0, 0.7071)]
    for kind, fc, gain, q in stages:
        b, a = biquad(kind, fc, gain, q)
        h *= sps.freqz(b, a, worN=f, fs=RATE)[1]
    return 20 * np.log10(np.abs(h) + 1e-30)


def main():
    tool, resources = sys.argv[1:3]
    render = Renderer(tool, resources)
    problems = []
    scale = 0.05  # keeps every case inside the soft rails' linear range
    x = impulse(1.8, 1.0, scale)
    n = 32768
    for i, c in enumerate(CASES):
        left, right = render.run(239, x, [(k, c[key]) for k, key in enumerate(KEYS)])
        f = np.fft.rfftfreq(n, 1 / RATE)
        sel = (f >= 30) & (f <= 16000)
        want = designed(c, f)
        for side, y in (("left", left), ("right", right)):
            got = 20 * np.log10(np.abs(np.fft.rfft(y[RATE:RATE + n] / scale)) + 1e-30)
            worst = float(np.max(np.abs(got[sel] - want[sel])))
            flat = i == 0
            print(f"case {i} {side}: {'flat within' if flat else 'off the design by at most'} {worst:.4f} dB")
            if worst > (0.1 if flat else 0.5):
                problems.append(f"case {i} {side}: {worst:.4f} dB")
    for p in problems:
        print(p)
    print(f"EQ: {'FAILED' if problems else 'ok'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
