"""Both channels of a stereo render against the input, level and delay per
channel:
- the output model with its balance at 0.25 and its level at -6 dB gives the
  left channel -6 dB and the right -12 dB, both one engine block late;
- the stereo mixer with channel 1 panned hard left puts the signal on
  engine output 0 only, hard right on output 1 only.

Usage: check_channels.py MODEL_RENDER RESOURCES
"""
import sys

import numpy as np

from render_helpers import LATENCY, noise, render


SETTLED = 12000  # the values a render is given glide in over its first milliseconds


def delay_and_gain(x, y):
    """The lag of y behind x and the gain at that lag, once the values have settled."""
    n = len(x)
    spectrum = np.fft.irfft(np.fft.rfft(y, 2 * n) * np.conj(np.fft.rfft(x, 2 * n)))
    lag = int(np.argmax(np.abs(spectrum[:n])))
    shifted = np.concatenate([np.zeros(lag), x[:n - lag]])[SETTLED:]
    return lag, float(np.dot(y[SETTLED:], shifted) / np.dot(shifted, shifted))


def db(g):
    return 20 * np.log10(abs(g)) if g != 0 else -np.inf


def main():
    tool, resources = sys.argv[1:3]
    x = noise(1.0)
    problems = []
    left, right = render(tool, resources, 660, x, "0=0.25", "1=-6")
    for name, y, want in (("left", left, -6.0), ("right", right, -12.0206)):
        lag, gain = delay_and_gain(x, y)
        print(f"output model, {name}: {lag} samples late, {db(gain):.3f} dB")
        if lag != LATENCY:
            problems.append(f"output model {name}: {lag} samples late, not {LATENCY}")
        if abs(db(gain) - want) > 0.1:
            problems.append(f"output model {name}: {db(gain):.3f} dB, not {want} dB")

    for pan, loud, quiet in ((0.0, 0, 1), (1.0, 1, 0)):
        channels = render(tool, resources, 629, x, f"0={pan}")
        energy = [float(np.sum(c[SETTLED:] ** 2)) for c in channels]
        lag, gain = delay_and_gain(x, channels[loud])
        print(f"mixer pan {pan}: output {loud} {db(gain):.3f} dB, {lag} samples late; output {quiet} energy "
              f"{energy[quiet]:.3g}")
        if energy[loud] < 1.0 or energy[quiet] > 1e-6 * energy[loud]:
            problems.append(f"mixer pan {pan}: energies {energy}")
        if lag != LATENCY or abs(db(gain)) > 0.1:
            problems.append(f"mixer pan {pan}: output {loud} {db(gain):.3f} dB, {lag} samples late")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
