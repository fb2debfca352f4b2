"""The generated cabinet package, decoded by the numpy reader (not our code)
and checked against what guitar speakers do:

- neighbouring responses of the grid (position and angle as they are,
  distance after the sound's longer way is taken out) correlate by 0.9 or
  more, for every microphone;
- each distance step delays the onset by d x 48000 / 343 samples (1 sample);
- at 45 degrees the 4-8 kHz energy is 3 dB or more below the on-axis one;
- the ten microphones each differ from every other by 1 dB or more in some
  third octave of 1-8 kHz;
- from 8 to 16 kHz the default response falls by 24 dB or more;
- the room model of each cabinet in the package carries colour filters
  within 2 dB RMS of the cabinet's farthest response;
- and it draws the ten microphones of the first cabinet, as a PNG.

Usage: check_cabinets_package.py PACKAGE MODELS_DIR PNG
"""
import glob
import json
import os
import sys

import numpy as np

from cabinet_package_reader import ANGLES, DISTANCE_AXES, DISTANCES, MICS, POSITIONS, Package
from room_filters import FIT_BANDS, biquad_db, smoothed_db

RATE = 48000.0
KEYS = ["4x12_closed_vintage", "2x12_open_vintage", "4x12_closed_modern", "2x12_closed_modern",
        "4x12_slant_vintage", "2x12_open_modern", "4x12_closed_heavy", "2x12_open_american",
        "2x12_closed_british", "4x12_straight_british", "2x12_open_blue", "4x12_closed_deep"]
ROOMS = [347, 349, 345, 337, 343, 353, 339, 326, 335, 341, 351, 355]
MIC_BANDS = 1000.0 * 2.0 ** (np.arange(0, 10) / 3.0)  # 1 .. 8 kHz


def correlation(a, b):
    return float(np.dot(a, b) / np.sqrt(np.dot(a, a) * np.dot(b, b)))


def shifted(h, samples):
    """h moved earlier by a fractional number of samples."""
    n = 1 << 13
    w = 2 * np.pi * np.fft.rfftfreq(n)
    return np.fft.irfft(np.fft.rfft(h, n) * np.exp(1j * w * samples), n)[:len(h)]


def onset(h):
    """Where the direct sound begins: the first crossing of a tenth of the peak, to a fraction of a sample."""
    level = 0.1 * np.max(np.abs(h))
    i = int(np.argmax(np.abs(h) >= level))
    if i == 0:
        return 0.0
    a, b = abs(h[i - 1]), abs(h[i])
    return i - 1 + (level - a) / (b - a)


def band_energy(h, lo, hi):
    n = 1 << 14
    power = np.abs(np.fft.rfft(h, n)) ** 2
    f = np.fft.rfftfreq(n, 1 / RATE)
    return float(np.sum(power[(f >= lo) & (f < hi)]))


def check_grid(p, key, cab, problems):
    axis = DISTANCE_AXES[cab]
    worst = {"position": 1.0, "angle": 1.0, "distance": 1.0}
    for mic in range(MICS):
        for d in range(DISTANCES):
            for q in range(POSITIONS):
                for a in range(ANGLES):
                    h = p.response(key, mic, d, q, a)
                    if q + 1 < POSITIONS:
                        worst["position"] = min(worst["position"], correlation(h, p.response(key, mic, d, q + 1, a)))
                    if a + 1 < ANGLES:
                        worst["angle"] = min(worst["angle"], correlation(h, p.response(key, mic, d, q, a + 1)))
                    if d + 1 < DISTANCES and q % 3 == 0:
                        later = shifted(p.response(key, mic, d + 1, q, a), (axis[d + 1] - axis[d]) * RATE / 343.0)
                        worst["distance"] = min(worst["distance"], correlation(h, later))
    print(f"{key}: lowest correlation of neighbours: " + ", ".join(f"{k} {v:.3f}" for k, v in worst.items()))
    for k, v in worst.items():
        if v < 0.9:
            problems.append(f"{key}: neighbours along {k} correlate by {v:.3f} only")

    for mic in (0, 7):
        first = onset(p.response(key, mic, 0, 0, 0))
        for d in range(1, DISTANCES):
            got = onset(p.response(key, mic, d, 0, 0)) - first
            want = axis[d] * RATE / 343.0
            if abs(got - want) > 1.0:
                problems.append(f"{key} mic {mic}: distance {axis[d]} m starts {got:.2f} samples late, not {want:.2f}")
    print(f"{key}: onsets of mic 0: " + ", ".join(
        f"{onset(p.response(key, 0, d, 0, 0)):.1f}" for d in range(DISTANCES)) + " samples")

    drops = []
    for mic in range(MICS):
        for q in range(POSITIONS):
            on = band_energy(p.response(key, mic, 0, q, 0), 4000, 8000)
            off = band_energy(p.response(key, mic, 0, q, 1), 4000, 8000)
            drops.append(10 * np.log10(on / off))
    print(f"{key}: 45 degrees takes {min(drops):.1f} to {max(drops):.1f} dB off 4-8 kHz")
    if min(drops) < 3.0:
        problems.append(f"{key}: 45 degrees takes only {min(drops):.2f} dB off 4-8 kHz")

    levels = [smoothed_db(p.response(key, mic, 0, 0, 0), MIC_BANDS) for mic in range(MICS)]
    closest = min((np.max(np.abs(levels[i] - levels[j])), i, j) for i in range(MICS) for j in range(i))
    print(f"{key}: the closest microphones, {closest[2]} and {closest[1]}, differ by {closest[0]:.2f} dB at most")
    if closest[0] < 1.0:
        problems.append(f"{key}: microphones {closest[2]} and {closest[1]} differ by {closest[0]:.2f} dB only")

    top = smoothed_db(p.response(key, 0, 0, 0, 0), np.array([8000.0, 16000.0]))
    if top[0] - top[1] < 24.0:
        problems.append(f"{key}: only {top[0] - top[1]:.1f} dB less at 16 kHz than at 8 kHz")


def check_room(p, key, cab, models, problems):
    (path,) = glob.glob(os.path.join(models, f"{ROOMS[cab]}-*.json"))
    with open(path) as f:
        values = json.load(f)["set"]
    kinds = {"lowEnd": 4, "body": 7, "breakUp": 7, "top": 3, "top2": 3}
    sections = [(kind, values[b]["2"], values[b].get("3", 0.0), values[b]["4"]) for b, kind in kinds.items()]
    target = smoothed_db(p.response(key, 0, DISTANCES - 1, 0, 0), FIT_BANDS)
    target -= np.mean(target[(FIT_BANDS > 300) & (FIT_BANDS < 1500)])
    rms = float(np.sqrt(np.mean((biquad_db(sections, FIT_BANDS) - target) ** 2)))
    print(f"{os.path.basename(path)}: colour filters {rms:.2f} dB RMS from {key}'s farthest response")
    if rms > 2.0:
        problems.append(f"{os.path.basename(path)}: colour filters {rms:.2f} dB RMS from the cabinet")


def draw(p, key, png):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    n = 1 << 14
    f = np.fft.rfftfreq(n, 1 / RATE)
    fig, ax = plt.subplots(figsize=(11, 6))
    for mic in range(MICS):
        h = p.response(key, mic, 0, 0, 0)
        ax.semilogx(f[1:], 20 * np.log10(np.abs(np.fft.rfft(h, n))[1:] + 1e-12), label=f"microphone {mic}")
    ax.set_xlim(30, 20000)
    ax.set_ylim(-60, 12)
    ax.grid(True, which="both", alpha=0.3)
    ax.set_xlabel("Hz")
    ax.set_ylabel("dB")
    ax.set_title(f"{key}: the ten microphones at the cap, closest, on axis")
    ax.legend(fontsize=7, ncol=2)
    fig.tight_layout()
    fig.savefig(png, dpi=80)
    print(f"drew {png}")


def main():
    package, models, png = sys.argv[1:4]
    p = Package(package)
    problems = []
    if not p.keys():
        problems.append("the package holds no cabinet")
    for key in p.keys():
        if key not in KEYS:
            problems.append(f"the package holds an unknown cabinet {key!r}")
            continue
        cab = KEYS.index(key)
        check_grid(p, key, cab, problems)
        check_room(p, key, cab, models, problems)
    if p.keys():
        draw(p, p.keys()[0], png)
    for problem in problems:
        print(problem)
    print("FAILED" if problems else "ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
