"""The moving effects:
- Orbit Phaser at rate r: the corner of its allpass stages, and with it
  every notch, sweeps with a period of 1/r, within 10 %;
- Twin Deck ADT with its modulation off: deck 1 (panned left) and deck 2
  (panned right) are copies of the input at the deck times, within a sample;
- Echo Prism with its modulation on: no wobble of the repeat's delay at
  depth 0, a wider one at depth 1 than at depth 0.5, its period 1/rate
  within 10 %;
- Quill Envelope in its manual mode: over the treadle position the
  resonance peak moves from the low to the high frequency (5 %), always
  upward, for two settings of those ends.

Usage: check_effects_modulation.py MODEL_RENDER RESOURCES
"""
import math
import sys

import numpy as np
from scipy import signal as sps

from effects_render import RATE, Renderer, lag_of, noise, response_db, sine

PROBE = 300.0  # Hz


def corner_track(x, y, probe, stages=4):
    """The corner of the phaser's allpass stages over time, from a probe
    tone x: the output is half the input and half the stages' output, so
    the stages' response at the probe is A = 2H - 1, H the output's complex
    amplitude over the input's (both demodulated at the probe), and A's
    phase is -2 atan(probe / corner) per stage."""
    n = np.arange(len(y))
    turn = np.exp(-2j * np.pi * probe * n / RATE)
    sos = sps.butter(4, 40.0, fs=RATE, output="sos")

    def amplitude(s):
        v = s * turn
        return sps.sosfiltfilt(sos, v.real) + 1j * sps.sosfiltfilt(sos, v.imag)

    h = (amplitude(y) / amplitude(x))[::48]
    phase = np.unwrap(np.angle(2 * h - 1))
    # The stages turn the probe least at the sweep's top: there the phase lies just below 0.
    phase -= 2 * np.pi * np.round(np.max(phase) / (2 * np.pi))
    per_stage = np.clip(-phase / stages, 1e-4, np.pi - 1e-4)
    return n[::48] / RATE, probe / np.tan(per_stage / 2)


def sweep_period(t, track):
    """The mean spacing of the upward crossings of the log corner."""
    lg = np.log(track)
    lg -= 0.5 * (lg.max() + lg.min())
    ups = [t[i] for i in range(1, len(lg)) if lg[i - 1] < 0 <= lg[i]]
    return (ups[-1] - ups[0]) / (len(ups) - 1) if len(ups) >= 3 else float("nan")


def delay_track(y, probe):
    """The delay (s) of a probe tone's repeat over time, from the phase of
    the output demodulated at the probe."""
    n = np.arange(len(y))
    v = y * np.exp(-2j * np.pi * probe * n / RATE)
    sos = sps.butter(4, 40.0, fs=RATE, output="sos")
    phase = np.unwrap(np.angle(sps.sosfiltfilt(sos, v.real) + 1j * sps.sosfiltfilt(sos, v.imag)))[::48]
    return n[::48] / RATE, -phase / (2 * np.pi * probe)


# Echo Prism, wet only, 100 ms on both sides, no feedback, modulation on:
# mode, mix, time L, sync L, time R, sync R, spread, feedback, modulation.
PRISM = [(0, 0), (1, 1.0), (2, 100.0), (3, 0), (5, 100.0), (6, 0), (8, 0.0), (9, 0.0), (10, "true")]
PRISM_RATE = (0.4, 4.225)  # Hz, its rate knob's exponential law


def main():
    tool, resources = sys.argv[1:3]
    render = Renderer(tool, resources)
    problems = []
    for rate, seconds in ((0.5, 8.0), (1.5, 4.0), (4.0, 3.0)):
        x = sine(PROBE, seconds, 0.3)
        u = math.log(rate / 0.1) / math.log(50.0)  # the rate knob's exponential law, 0.1 to 5 Hz
        left, _ = render.run(385, x, [(1, u), (3, 0.0)])
        t, track = corner_track(x, left, PROBE)
        keep = (t > 0.3) & (t < seconds - 0.3)
        period = sweep_period(t[keep], track[keep])
        print(f"phaser at {rate} Hz: corner {track[keep].min():.0f}..{track[keep].max():.0f} Hz, "
              f"period {period:.4f} s, {1 / rate:.4f} s wanted")
        if not abs(period * rate - 1) <= 0.1:
            problems.append(f"phaser at {rate} Hz: period {period}")
    # Decks: LFO, envelope, wow, flutter, drift and saturation off; deck 1
    # hard left, deck 2 hard right.
    still = [(10, 0.0), (11, 0.0), (12, 0.0), (13, 0.0), (17, 0.0), (14, 0.0), (2, 0.0), (3, 0.0), (6, 0.0), (7, 1.0)]
    x = noise(1.5, 0.3)
    for d1, d2 in ((0.01, 0.025), (0.0, 0.04)):
        left, right = render.run(65, x, still + [(0, d1), (1, d2)])
        got = (lag_of(x, left), lag_of(x, right))
        want = (round(d1 * RATE), round(d2 * RATE))
        print(f"doubler decks {d1 * 1000:.0f} and {d2 * 1000:.0f} ms: copies at {got} samples, {want} wanted")
        if abs(got[0] - want[0]) > 1 or abs(got[1] - want[1]) > 1:
            problems.append(f"doubler decks {d1}, {d2}: {got}")
    x = sine(2000.0, 4.0, 0.3)
    swings = {}
    for rate_knob, depth in ((0.5, 0.0), (0.5, 0.5), (0.5, 1.0), (1.0, 1.0)):
        rate = PRISM_RATE[0] * (PRISM_RATE[1] / PRISM_RATE[0]) ** rate_knob
        left, _ = render.run(226, x, PRISM + [(11, rate_knob), (12, depth)])
        t, track = delay_track(left, 2000.0)
        keep = (t > 0.5) & (t < 3.7)
        swing = float(np.ptp(track[keep]))
        swings[(rate_knob, depth)] = swing
        centred = track[keep] - np.mean(track[keep])
        ups = [t[keep][i] for i in range(1, len(centred)) if centred[i - 1] < 0 <= centred[i]]
        period = (ups[-1] - ups[0]) / (len(ups) - 1) if len(ups) >= 3 else float("nan")
        print(f"prism rate {rate:.2f} Hz depth {depth}: delay swings {swing * 1000:.3f} ms, period {period:.3f} s")
        if depth == 0.0:
            if swing > 2e-5:
                problems.append(f"prism at depth 0: the delay swings {swing * 1000:.3f} ms")
        elif not abs(period * rate - 1) <= 0.1:
            problems.append(f"prism at {rate:.2f} Hz: period {period}")
    if not swings[(0.5, 1.0)] > 1.6 * swings[(0.5, 0.5)] > 1.6 * 1e-4:
        problems.append(f"prism depth does not widen the swing: {swings}")
    x = noise(2.0, 0.05)
    for low, high in ((400.0, 2200.0), (300.0, 3000.0)):
        peaks = []
        for u in np.linspace(0.0, 1.0, 5):
            # manual mode: the treadle alone moves the filter
            left, _ = render.run(480, x, [(3, 0), (1, low), (2, high), (0, u)])
            f, h = response_db(x[RATE // 2:], left[RATE // 2:], nperseg=8192)
            sel = (f > 100) & (f < 6000)
            peaks.append(f[sel][np.argmax(h[sel])])
            print(f"wah {low:.0f}-{high:.0f} Hz, treadle {u:.2f}: resonance at {peaks[-1]:.0f} Hz")
        if abs(peaks[0] / low - 1) > 0.05 or abs(peaks[-1] / high - 1) > 0.05:
            problems.append(f"wah sweep {peaks[0]:.0f}..{peaks[-1]:.0f} Hz, not {low:.0f}..{high:.0f}")
        if not all(b > a for a, b in zip(peaks, peaks[1:])):
            problems.append(f"wah peak does not rise with the treadle: {peaks}")
    for p in problems:
        print(p)
    print(f"modulation: {'FAILED' if problems else 'ok'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
