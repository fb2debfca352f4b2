"""Every amp with noise reduction gates hum: a 60 Hz hum at -70 dBFS (with
its third harmonic 10 dB lower) through the amp at its defaults comes out
20 dB or more quieter with the noise reduction on than with it off,
measured over the last half of the render, once the gate has closed.

Usage: check_amp_gate.py MODEL_RENDER RESOURCES MODELS_JSON
"""
import sys

import amp_signals as A

ATTENUATION_DB = 20.0


def main():
    tool, resources, listing = sys.argv[1:4]
    models = A.load_models(listing)
    render = A.Renderer(tool, resources)
    hum = A.sine(60.0, -70.0, 0.5) + A.sine(180.0, -80.0, 0.5)
    half = len(hum) // 2
    problems = []
    checked = 0
    for mid in A.amps(models):
        m = models[mid]
        if "Noise Reduction" not in A.parameters(m):
            print("%d %-16s has no noise reduction" % (mid, m["name"]))
            continue
        checked += 1
        on, off = render.render_many([(mid, hum, A.values(m, {"Noise Reduction": True})),
                                      (mid, hum, A.values(m, {"Noise Reduction": False}))])
        drop = A.rms_db(off[half:]) - A.rms_db(on[half:])
        print("%d %-16s hum out %.1f dBFS, gated %.1f dBFS: %.1f dB down" % (
            mid, m["name"], A.rms_db(off[half:]), A.rms_db(on[half:]), drop))
        if drop < ATTENUATION_DB:
            problems.append("%d %s: the gate takes the hum down by %.1f dB only" % (mid, m["name"], drop))
    for p in problems:
        print("FAIL: " + p)
    print("%d amps with noise reduction: %s" % (checked, "FAILED" if problems or not checked else "ok"))
    return 1 if problems or not checked else 0


if __name__ == "__main__":
    sys.exit(main())
