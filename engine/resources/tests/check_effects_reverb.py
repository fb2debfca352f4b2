"""Hall of Glass, wet only, its impulse response taken after its settings
have settled:
- over the decay's range the Schroeder RT60 (1 kHz octave, -5 to -25 dB)
  rises monotonically and lies within 20 % of the knob's value;
- the pre-delay puts the tail's onset at the set time, within 1 ms, on both
  sides.

Usage: check_effects_reverb.py MODEL_RENDER RESOURCES
"""
import sys

import numpy as np

from effects_render import RATE, Renderer, impulse, rt60

MIX, DECAY, PRE_DELAY = 0, 1, 2
SETTLE = 2.5  # seconds for the network's glides to arrive


def main():
    tool, resources = sys.argv[1:3]
    render = Renderer(tool, resources)
    problems = []
    times = []
    for decay in (0.5, 1.0, 2.0, 5.0, 10.0, 20.0):
        x = impulse(SETTLE + 0.6 * decay + 1.0, SETTLE)
        left, right = render.run(1, x, [(MIX, 1.0), (DECAY, decay)])
        t = rt60((left + right)[int(SETTLE * RATE):])
        times.append(t)
        print(f"decay {decay} s: RT60 {t:.3f} s")
        if not abs(t / decay - 1) <= 0.2:
            problems.append(f"decay {decay} s: RT60 {t:.3f} s")
    if not all(b > a for a, b in zip(times, times[1:])):
        problems.append(f"RT60 does not rise with the decay: {times}")
    for pre in (0.0, 10.0, 60.0, 150.0, 250.0):
        x = impulse(SETTLE + 0.6, SETTLE)
        left, right = render.run(1, x, [(MIX, 1.0), (PRE_DELAY, pre / 1000)])
        onsets = []
        for y in (left, right):
            y = y[int(SETTLE * RATE):]
            onsets.append(np.argmax(np.abs(y) > 0.1 * np.max(np.abs(y))) / RATE * 1000)
        print(f"pre-delay {pre} ms: onsets {onsets[0]:.2f} and {onsets[1]:.2f} ms")
        if any(abs(o - pre) > 1.0 for o in onsets):
            problems.append(f"pre-delay {pre} ms: onsets {onsets}")
    for p in problems:
        print(p)
    print(f"reverb: {'FAILED' if problems else 'ok'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
