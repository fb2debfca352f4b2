"""The extras of the amps' programs:
- the spring reverb (the amp with row 0x2104): its level at 10 leaves a
  decaying tail after a click, where at 0 there is none: each of the
  windows 0.1-0.3 s, 0.3-0.6 s and 0.6-1.0 s after the click holds at least
  20 dB more energy than with the reverb off, and each holds less than the
  one before;
- the tremolo (the amp with row 0x2306): its depth at 10 modulates the level
  of a steady tone at the rate its speed setting gives (the law of its
  description, at the speed's default), within 10 %, by 6 dB or more from
  trough to peak.
Both run with the noise reduction off, so that the gate does not close on
the tail.

Usage: check_amp_extras.py MODEL_RENDER RESOURCES MODELS_JSON MODELS_DIR
"""
import glob
import json
import os
import sys

import numpy as np

import amp_signals as A

WINDOWS = ((0.1, 0.3), (0.3, 0.6), (0.6, 1.0))


def amp_with_row(models, host):
    for mid in A.amps(models):
        for p in models[mid]["interface"]["parameters"]:
            if host in p["host"]:
                return mid, p["name"]
    raise SystemExit("no amp has the row " + host)


def control_law(models_dir, model_id, param):
    """The (law, range) of the control the description gives the parameter."""
    path = glob.glob(os.path.join(models_dir, "%d-*.json" % model_id))[0]
    with open(path) as f:
        d = json.load(f)
    for c in d["with"]["controls"]:
        if c.get("param") == param:
            return c.get("law", "direct"), c.get("range")
    raise SystemExit("%s: no control of %s" % (path, param))


def off(m):
    return {"Noise Reduction": False} if "Noise Reduction" in A.parameters(m) else {}


def reverb(render, models):
    mid, knob = amp_with_row(models, "0x2104")
    m = models[mid]
    click = np.zeros(int(1.2 * A.RATE))
    at = int(0.05 * A.RATE)
    click[at] = 0.5
    wet, dry = render.render_many([(mid, click, A.values(m, dict(off(m), **{knob: 1.0}), quiet=False)),
                                   (mid, click, A.values(m, dict(off(m), **{knob: 0.0}), quiet=False))])
    problems = []
    last = None
    for lo, hi in WINDOWS:
        seg = slice(at + int(lo * A.RATE), at + int(hi * A.RATE))
        e_wet, e_dry = A.rms_db(wet[seg]), A.rms_db(dry[seg])
        print("%d %s, %s at 10: %.1f-%.1f s after the click %.1f dBFS (at 0: %.1f dBFS)" % (
            mid, m["name"], knob, lo, hi, e_wet, e_dry))
        if e_wet < e_dry + 20.0:
            problems.append("%s: no tail %.1f-%.1f s after the click" % (m["name"], lo, hi))
        if last is not None and e_wet >= last:
            problems.append("%s: the tail does not decay by %.1f s" % (m["name"], hi))
        last = e_wet
    return problems


def tremolo(render, models, models_dir):
    mid, knob = amp_with_row(models, "0x2306")
    m = models[mid]
    speed = next(p for p in m["interface"]["parameters"] if "0x2307" in p["host"])
    law, span = control_law(models_dir, mid, speed["name"])
    u = (speed["default"] - speed["min"]) / (speed["max"] - speed["min"])
    if law != "exponential":
        raise SystemExit("%s: the speed's law is %s" % (m["name"], law))
    rate = span[0] * (span[1] / span[0]) ** u
    seconds = 2.3
    tone = A.sine(440.0, -24.0, seconds)
    y = render.render(mid, tone, A.values(m, dict(off(m), **{knob: 1.0})))
    hop = int(0.005 * A.RATE)
    skip = int(0.3 * A.RATE)
    frames = (y[skip:].size // hop)
    env = np.sqrt(np.mean(np.square(y[skip:skip + frames * hop]).reshape(frames, hop), axis=1))
    env_db = A.db(env)
    spec = np.abs(np.fft.rfft((env - env.mean()) * np.hanning(env.size), 8 * env.size))
    freqs = np.fft.rfftfreq(8 * env.size, hop / A.RATE)
    band = (freqs > 0.5) & (freqs < 30.0)
    found = float(freqs[band][np.argmax(spec[band])])
    swing = float(np.percentile(env_db, 98) - np.percentile(env_db, 2))
    print("%d %s, %s at 10, speed %.2f: level modulated at %.2f Hz (the law gives %.2f Hz), %.1f dB deep" % (
        mid, m["name"], knob, speed["default"], found, rate, swing))
    problems = []
    if abs(found / rate - 1.0) > 0.10:
        problems.append("%s: modulated at %.2f Hz, not %.2f Hz" % (m["name"], found, rate))
    if swing < 6.0:
        problems.append("%s: modulated by %.1f dB only" % (m["name"], swing))
    return problems


def main():
    tool, resources, listing, models_dir = sys.argv[1:5]
    models = A.load_models(listing)
    render = A.Renderer(tool, resources)
    problems = reverb(render, models) + tremolo(render, models, models_dir)
    for p in problems:
        print("FAIL: " + p)
    print("extras: %s" % ("FAILED" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
