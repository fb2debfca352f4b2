"""Every effect model (pedals, capo, EQ, compressor, phaser, wah, doubler,
delays, reverb) renders sox's plucked DI at its defaults, with every
parameter at its minimum and with every parameter at its maximum: finite
throughout and with its peak below 2.0 on both channels. None of them is a
placeholder any more.

Usage: check_effects_extremes.py MODEL_RENDER RESOURCES MODELS_JSON
"""
import json
import sys

import numpy as np

from effects_render import Renderer, pluck

EFFECTS = [409, 390, 455, 405, 413, 447, 467, 385, 366, 480, 430, 239, 65, 236, 226, 146, 1]


def settings(params, pick):
    values = []
    for p in params:
        if p["kind"] == "array":
            continue
        v = p[pick]
        values.append((p["index"], str(v).lower() if p["kind"] == "bool" else v))
    return values


def main():
    tool, resources, listing = sys.argv[1:4]
    with open(listing) as f:
        models = {m["id"]: m for m in json.load(f)["models"]}
    render = Renderer(tool, resources)
    di = pluck(1.5)
    problems = []
    for model in EFFECTS + [841, 859]:
        if models[model].get("pending"):
            problems.append(f"model {model} is still a placeholder")
    for model in EFFECTS:
        params = models[model]["interface"]["parameters"]
        for label, values in (("defaults", []), ("all minimum", settings(params, "min")),
                              ("all maximum", settings(params, "max"))):
            left, right = render.run(model, di, values)
            finite = bool(np.all(np.isfinite(left)) and np.all(np.isfinite(right)))
            peak = max(np.max(np.abs(left)), np.max(np.abs(right))) if finite else float("nan")
            print(f"model {model} {label}: peak {peak:.3f}{'' if finite else ', not finite'}")
            if not finite or not peak < 2.0:
                problems.append(f"model {model} {label}: peak {peak}, finite {finite}")
    for p in problems:
        print(p)
    print(f"{len(EFFECTS)} effect models at their extremes: {'FAILED' if problems else 'ok'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
