"""Voices the twelve room models after their cabinets.

A room model hears the amplifier before any cabinet, so it carries a few
half-rate biquads of its own (a high-pass, two peaks and two low-passes)
fitted to its cabinet's farthest response (microphone 0, the last distance,
the cap, on axis), and a size that sets its early reflections, its loop
and its diffusion. This reads a cabinet package with the numpy reader,
fits the biquads and writes each room's "set" into its model file:

    room_voicing.py PACKAGE MODELS_DIR

The package need hold only the cabinets whose rooms are to be voiced.
Debian's python (numpy, scipy).
"""
import glob
import json
import os
import sys

import numpy as np
from scipy.optimize import least_squares

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../engine/resources/tests"))
from cabinet_package_reader import Package  # noqa: E402
from room_filters import FIT_BANDS, biquad_db, smoothed_db  # noqa: E402

# Cabinet keys by cabinet index, and each cabinet's room model.
KEYS = ["4x12_closed_vintage", "2x12_open_vintage", "4x12_closed_modern", "2x12_closed_modern",
        "4x12_slant_vintage", "2x12_open_modern", "4x12_closed_heavy", "2x12_open_american",
        "2x12_closed_british", "4x12_straight_british", "2x12_open_blue", "4x12_closed_deep"]
ROOMS = [347, 349, 345, 337, 343, 353, 339, 326, 335, 341, 351, 355]
# A size per room: 1 is the template's room; reflections, loop and diffusion
# scale with it, and the loop keeps a gain that gives the room its decay.
SIZES = [0.95, 0.8, 1.05, 0.85, 1.0, 0.75, 1.15, 0.8, 0.9, 1.1, 0.75, 1.2]

EARLY = [0.0031, 0.0079, 0.0127, 0.0191, 0.0053, 0.0103, 0.0157, 0.0233]
DIFFUSION = [0.0043, 0.0071, 0.0097, 0.0131, 0.0017]
LOOP = 0.029

# The five biquads: (block, type, start f, start gain, start Q).
SECTIONS = [("lowEnd", 4, 90.0, 0.0, 0.9), ("body", 7, 600.0, 0.0, 0.8), ("breakUp", 7, 2500.0, 3.0, 1.5),
            ("top", 3, 4500.0, 0.0, 0.6), ("top2", 3, 5500.0, 0.0, 1.0)]


def fit(target, start):
    """Least squares over the five sections, from the room's present values where it has them."""
    x0, lo, hi = [], [], []
    for block, kind, f, g, q in SECTIONS:
        now = start.get(block, {})
        f, g, q = now.get("2", f), now.get("3", g), now.get("4", q)
        x0 += [np.log(f), g, np.log(q)]
        lo += [np.log(30.0), -12.0 if kind == 7 else -0.01, np.log(0.3)]
        hi += [np.log(9000.0), 12.0 if kind == 7 else 0.01, np.log(6.0)]

    def sections(x):
        return [(kind, float(np.exp(x[3 * i])), float(x[3 * i + 1]), float(np.exp(x[3 * i + 2])))
                for i, (_, kind, _, _, _) in enumerate(SECTIONS)]

    def error(x):
        return biquad_db(sections(x), FIT_BANDS) - target

    x0 = np.clip(x0, np.array(lo) + 1e-6, np.array(hi) - 1e-6)
    result = least_squares(error, x0, bounds=(lo, hi))
    return sections(result.x), float(np.sqrt(np.mean(result.fun ** 2)))


def layout(model):
    """The model file as the descriptions are laid out: one line per block."""
    head = ",\n".join(f"  {json.dumps(k)}: {json.dumps(v)}" for k, v in model.items() if k != "set")
    blocks = ",\n".join(f"    {json.dumps(k)}: {json.dumps(v)}" for k, v in model["set"].items())
    return "{\n" + head + ',\n  "set": {\n' + blocks + "\n  }\n}\n"


def main():
    package, models = sys.argv[1:3]
    p = Package(package)
    for cab, key in enumerate(KEYS):
        if key not in p.keys():
            continue
        target = smoothed_db(p.response(key, 0, 6, 0, 0), FIT_BANDS)
        target -= np.mean(target[(FIT_BANDS > 300) & (FIT_BANDS < 1500)])
        (path,) = glob.glob(os.path.join(models, f"{ROOMS[cab]}-*.json"))
        with open(path) as f:
            model = json.load(f)
        found, rms = fit(target, model.get("set", {}))
        size = SIZES[cab]
        values = {}
        for (block, _, _, _, _), (kind, f, g, q) in zip(SECTIONS, found):
            values[block] = {"2": round(f, 1), "4": round(q, 3)}
            if kind == 7:
                values[block]["3"] = round(g, 2)
        values["early"] = {str(i + 1): round(t * size, 5) for i, t in enumerate(EARLY)}
        values["loopRead"] = {"1": round(LOOP * size, 5)}
        values["diffusion"] = {str(i + 2): round(t * size, 5) for i, t in enumerate(DIFFUSION)}
        model["set"] = values
        with open(path, "w") as f:
            f.write(layout(model))
        print(f"{os.path.basename(path)}: {key}, fit {rms:.2f} dB RMS, size {size}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
