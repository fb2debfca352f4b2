"""Each amp's tone controls move its response as its stack's circuit says:
with the gain at its minimum and -40 dBFS white noise in, each of bass,
middle and treble is turned from 0 to 10 (the others stay at their
defaults); the change the render shows at 100 Hz, 400 Hz, 1 kHz and 3 kHz
equals the change of the stack's network, solved from the amp file's own
component values by the solver of engine/blocks/tests/check_tone_stacks.py,
mapped with scipy.signal.bilinear and evaluated with scipy.signal.freqz,
within 1.5 dB.

Usage: check_amp_tone.py MODEL_RENDER RESOURCES MODELS_JSON MODELS_DIR [MODEL_ID...]
"""
import glob
import json
import os
import sys

import numpy as np
import scipy.signal

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "blocks", "tests"))

import amp_signals as A  # noqa: E402
import check_tone_stacks as stacks  # noqa: E402

FREQS = np.array([100.0, 400.0, 1000.0, 3000.0])
TOLERANCE_DB = 1.5
POSITIONS = ("bass", "middle", "treble")


def stack_network(models_dir, model_id):
    """The network of the amp's tone-stack block, from its description."""
    path = glob.glob(os.path.join(models_dir, "%d-*.json" % model_id))[0]
    found = []

    def walk(v):
        if isinstance(v, dict):
            if "circuit" in v and "network" in v:
                found.append(v["network"])
            for x in v.values():
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)

    with open(path) as f:
        walk(json.load(f))
    if len(found) != 1:
        raise SystemExit("%s: %d tone stacks with a network" % (path, len(found)))
    return found[0]


def network_change(network, position):
    """|H(knob at 10)| / |H(knob at 0)| of the network, the other knobs at 5, in dB."""
    out = []
    # A pot at an end of its travel is a short on one side: a milliohm of
    # track stands in for it, which the solver can invert.
    for setting in (1e-9, 1.0 - 1e-9):
        knobs = [0.5, 0.5, 0.5]
        knobs[POSITIONS.index(position)] = setting
        b, a = stacks.transfer(stacks.network_elements(network, knobs))
        bz, az = scipy.signal.bilinear(b, a, fs=A.RATE)
        _, h = scipy.signal.freqz(bz, az, worN=FREQS, fs=A.RATE)
        out.append(np.abs(h))
    return A.db(out[1] / out[0])


def main():
    tool, resources, listing, models_dir = sys.argv[1:5]
    models = A.load_models(listing)
    render = A.Renderer(tool, resources)
    noise = A.white(-40.0, 0.5)
    problems = []
    chosen = [int(a) for a in sys.argv[5:]] or A.amps(models)
    for mid in chosen:
        m = models[mid]
        network = stack_network(models_dir, mid)
        base = {g: 0.0 for g in A.gain_controls(m)}
        for position in POSITIONS:
            name = A.tone_control(m, position)
            if name is None:
                problems.append("%d: no %s control" % (mid, position))
                continue
            low, high = render.render_many([(mid, noise, A.values(m, dict(base, **{name: 0.0}))),
                                            (mid, noise, A.values(m, dict(base, **{name: 1.0})))])
            got = A.db(A.response(noise, high, FREQS) / A.response(noise, low, FREQS))
            want = network_change(network, position)
            worst = float(np.max(np.abs(got - want)))
            print("%d %-15s %-9s got %s, network %s (worst %.2f dB)" % (
                mid, m["name"], name, " ".join("%6.1f" % g for g in got), " ".join("%6.1f" % w for w in want),
                worst))
            if worst > TOLERANCE_DB:
                problems.append("%d %s: %s changes the response by %s dB, the network by %s dB" % (
                    mid, m["name"], name, np.round(got, 1), np.round(want, 1)))
    for p in problems:
        print("FAIL: " + p)
    print("%d amps: %s" % (len(chosen), "FAILED" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
