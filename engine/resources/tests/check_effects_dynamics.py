"""Drives and the compressor:
- each drive's gain (sustain, drive, distortion) from 0 to 10 never lowers
  the THD of a steady tone, in each of its circuits and clippings;
- Thistle Fuzz's circuit switch changes the spectrum of a plucked DI by
  2 dB or more in at least one octave band (Twin Engine's clipping switch and
  Gravel Drive's mode, subtler ones, by 0.5 dB);
- Lantern Compressor with a tone 10 dB over its threshold reduces it by
  10 (1 - 1/ratio) dB, within 1 dB, and its meter, where the engine watches
  the position, reports that reduction.

Usage: check_effects_dynamics.py MODEL_RENDER RESOURCES
"""
import sys

import numpy as np

from effects_render import RATE, Renderer, band_db, pluck, sine, thd

# model, the gain's index, fixed values, label
GAINS = [
    (409, 2, [], "Woolgather sustain"),
    (390, 3, [(4, 0)], "Thistle gain, circuit I"),
    (390, 3, [(4, 1)], "Thistle gain, circuit II"),
    (413, 0, [], "Brass drive"),
    (447, 0, [], "Flint drive"),
    (467, 0, [(3, 0)], "Gravel gain, symmetrical LED"),
    (467, 0, [(3, 1)], "Gravel gain, op-amp"),
    (467, 0, [(3, 2)], "Gravel gain, asymmetrical diode"),
    (455, 4, [(5, 0)], "Twin Engine distortion, op-amp"),
    (455, 4, [(5, 1)], "Twin Engine distortion, asymmetrical"),
    (455, 4, [(5, 2)], "Twin Engine distortion, symmetrical"),
]
# model, the switch's index, its positions, label, the least change in some octave band (dB)
SWITCHES = [(390, 4, 2, "Thistle circuit", 2.0), (455, 5, 3, "Twin Engine clipping", 0.5),
            (467, 3, 3, "Gravel mode", 0.5)]
# gains given in dB, not 0..1: model -> the range swept
GAIN_SPANS = {413: (-24.0, 18.0)}
OCTAVES = [62.5 * 2 ** k for k in range(8)]


def main():
    tool, resources = sys.argv[1:3]
    render = Renderer(tool, resources)
    problems = []
    tone = sine(220.0, 0.6, 0.1)
    for model, index, fixed, label in GAINS:
        curve = []
        for u in np.linspace(*GAIN_SPANS.get(model, (0.0, 1.0)), 11):
            left, _ = render.run(model, tone, fixed + [(index, u)])
            curve.append(thd(left[RATE // 4:RATE // 4 + 16384], 220.0))
        print(f"{label}: THD {' '.join(f'{v:.4f}' for v in curve)}")
        # A fall below the analysis floor is no fall.
        if any(b < a * 0.99 - 1e-4 for a, b in zip(curve, curve[1:])):
            problems.append(f"{label}: THD falls along {curve}")
        if curve[-1] < 0.1:
            problems.append(f"{label}: THD {curve[-1]:.4f} at full gain")
    di = pluck(1.5)
    for model, index, count, label, least in SWITCHES:
        spectra = []
        for k in range(count):
            left, _ = render.run(model, di, [(index, k)])
            spectra.append(np.array([band_db(left, f / np.sqrt(2), f * np.sqrt(2)) for f in OCTAVES]))
        for a in range(count):
            for b in range(a + 1, count):
                most = float(np.max(np.abs(spectra[a] - spectra[b])))
                print(f"{label} {a} against {b}: octave bands differ by up to {most:.1f} dB")
                if most < least:
                    problems.append(f"{label} {a} and {b}: bands within {most:.2f} dB")
    threshold, makeup = -26.0, 10.4
    x = sine(220.0, 1.5, 10 ** ((threshold + 10.0) / 20))
    watched = False
    for ratio in (2.0, 4.0, 10.0):
        # knee 0 dB, release 1 s, all of the output compressed
        left, _, meter = render.run(366, x, [(0, threshold), (1, ratio), (3, 1.0), (5, makeup), (6, 0), (7, 1.0)],
                                    meter=True)
        steady = slice(RATE // 2 * 2, len(x))
        level = 20 * np.log10(np.sqrt(np.mean(left[steady] ** 2)) / np.sqrt(np.mean(x[steady] ** 2)))
        reduction = makeup - level
        want = 10.0 * (1 - 1 / ratio)
        print(f"compressor ratio {ratio}: reduction {reduction:.2f} dB, {want:.2f} wanted; meter {meter}")
        if abs(reduction - want) > 1.0:
            problems.append(f"compressor ratio {ratio}: reduction {reduction:.2f} dB")
        if meter is not None:
            watched = True
            if abs(-meter - want) > 1.0:
                problems.append(f"compressor ratio {ratio}: meter {meter:.2f} dB, not {-want:.2f}")
    if not watched:
        print("the engine keeps no block watch on the compressor's position: its meter went unread")
    for p in problems:
        print(p)
    print(f"dynamics: {'FAILED' if problems else 'ok'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
