"""The sub-models of one host group are voicings of their own: white noise
at -30 dBFS through each at its defaults, and every pair of partners differs
by 2 dB or more in at least one octave band from 63 Hz to 16 kHz. An amp's
group is the host group of its first control's row; groups with one amp
have no partners.

Usage: check_amp_submodels.py MODEL_RENDER RESOURCES MODELS_JSON
"""
import itertools
import sys

import numpy as np

import amp_signals as A

DIFFER_DB = 2.0


def group_of(model):
    first = model["interface"]["parameters"][0]["host"][0]
    return int(first, 16) & ~0xff


def main():
    tool, resources, listing = sys.argv[1:4]
    models = A.load_models(listing)
    render = A.Renderer(tool, resources)
    groups = {}
    for mid in A.amps(models):
        groups.setdefault(group_of(models[mid]), []).append(mid)
    noise = A.white(-30.0, 0.5)
    problems = []
    pairs = 0
    for group, members in sorted(groups.items()):
        if len(members) < 2:
            continue
        outs = render.render_many([(mid, noise, A.values(models[mid], {})) for mid in members])
        bands = {mid: A.octave_bands(y) for mid, y in zip(members, outs)}
        for a, b in itertools.combinations(members, 2):
            pairs += 1
            diff = np.abs(bands[a] - bands[b])
            print("0x%x: %d %s against %d %s: octave bands differ by up to %.1f dB (%s)" % (
                group, a, models[a]["name"], b, models[b]["name"], np.max(diff),
                " ".join("%.1f" % d for d in diff)))
            if np.max(diff) < DIFFER_DB:
                problems.append("0x%x: %d and %d differ by %.2f dB at most" % (group, a, b, np.max(diff)))
    if pairs == 0:
        problems.append("no group has sub-models")
    for p in problems:
        print("FAIL: " + p)
    print("%d pairs: %s" % (pairs, "FAILED" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
