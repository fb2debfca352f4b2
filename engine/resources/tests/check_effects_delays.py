"""The three stereo delays (Echo Spool, Echo Prism, Echo Tide), wet only and
with modulation, wobble, age, diffusion and character off:
- times of 10, 250 and 1000 ms put the cross-correlation peak of input and
  output at the time, within a sample, on both sides;
- at 120 bpm the notes 1/8, dotted 1/8 and 1/8 triplet give 250, 375 and
  166.7 ms, and at 90 bpm they follow the tempo;
- with feedback g, successive repeats of a tone burst fall by 20 log10 g,
  within 1 dB.

Usage: check_effects_delays.py MODEL_RENDER RESOURCES
"""
import sys

import numpy as np

from effects_render import RATE, Renderer, lag_of, noise, sine

# Parameter indexes, alike in the three.
MODE, MIX, TIME_L, SYNC_L, NOTE_L, TIME_R, SYNC_R, NOTE_R, SPREAD, FEEDBACK, MODULATION, DIFFUSION, CHARACTER = range(13)
DELAYS = {236: [(15, 0.0), (16, 0.0)], 226: [], 146: [(15, 0.0), (16, 0.0)]}  # wobble and age off
PLAIN = [(MODE, 0), (MIX, 1.0), (SPREAD, 0.0), (FEEDBACK, 0.0), (MODULATION, "false"), (DIFFUSION, 0.0),
         (CHARACTER, 0.0)]
# Engine note numbers: 1/8, dotted 1/8, 1/8 triplet, with their sync modes.
NOTES = [("1/8", 1, 9, 0.5), ("1/8 dotted", 3, 8, 0.75), ("1/8 triplet", 2, 10, 1.0 / 3.0)]


def main():
    tool, resources = sys.argv[1:3]
    render = Renderer(tool, resources)
    problems = []
    burst = np.concatenate([np.zeros(RATE // 5), noise(0.1, 0.4), np.zeros(int(RATE * 1.3))])
    for model, quiet in DELAYS.items():
        plain = PLAIN + quiet
        for ms in (10, 250, 1000):
            left, right = render.run(model, burst, plain + [(SYNC_L, 0), (SYNC_R, 0), (TIME_L, ms), (TIME_R, ms)])
            want = ms * RATE // 1000
            got = (lag_of(burst, left), lag_of(burst, right))
            print(f"model {model} time {ms} ms: correlation peaks at {got}, {want} wanted")
            if any(abs(g - want) > 1 for g in got):
                problems.append(f"model {model} time {ms} ms: {got} samples, not {want}")
        for bpm in (120, 90):
            for name, sync, note, beats in NOTES:
                values = plain + [(SYNC_L, sync), (NOTE_L, note), (SYNC_R, sync), (NOTE_R, note)]
                left, right = render.run(model, burst, values, tempo=bpm)
                want = beats * 60.0 / bpm * RATE
                got = (lag_of(burst, left), lag_of(burst, right))
                print(f"model {model} {name} at {bpm} bpm: {got[0] / RATE * 1000:.2f} ms, "
                      f"{want / RATE * 1000:.2f} ms wanted")
                if any(abs(g - want) > 1 for g in got):
                    problems.append(f"model {model} {name} at {bpm} bpm: {got} samples, not {want:.1f}")
        tone = np.zeros(int(RATE * 1.4))
        tone[RATE // 20:RATE // 20 + 480] = sine(1000.0, 0.01, 0.3)
        period = RATE // 5
        for g in (0.3, 0.6, 0.85):
            values = plain + [(SYNC_L, 0), (SYNC_R, 0), (TIME_L, 200), (TIME_R, 200), (FEEDBACK, g)]
            left, _ = render.run(model, tone, values)
            start = RATE // 20
            levels = [np.sqrt(np.mean(left[start + k * period:start + k * period + 480] ** 2)) for k in range(1, 6)]
            steps = 20 * np.log10(np.array(levels[1:]) / np.array(levels[:-1]))
            want = 20 * np.log10(g)
            print(f"model {model} feedback {g}: repeats fall by {np.round(steps, 2)} dB, {want:.2f} wanted")
            if np.any(np.abs(steps - want) > 1.0):
                problems.append(f"model {model} feedback {g}: steps {steps}, not {want:.2f} dB")
    for p in problems:
        print(p)
    print(f"delays: {'FAILED' if problems else 'ok'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
