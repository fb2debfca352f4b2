"""Every amp breaks up with its gain: a 440 Hz sine at -12 dBFS, the gain
(or drive; both volumes of a two-channel amp) at 0, 2, ..., 10, the other
controls at their defaults. The distortion (harmonics 2 to 10 against the
fundamental, from numpy's FFT of the settled half) never falls from one
setting to the next, and rises by 12 dB or more from 0 to 10. Steps flatter
than 0.02 dB count as level: at the low settings the first stage's own
distortion, which the gain does not reach, may be all there is.

Usage: check_amp_thd.py MODEL_RENDER RESOURCES MODELS_JSON
"""
import sys

import amp_signals as A

SETTINGS = [k / 10 for k in range(0, 11, 2)]
RISE_DB = 12.0
LEVEL_DB = 0.02


def main():
    tool, resources, listing = sys.argv[1:4]
    models = A.load_models(listing)
    render = A.Renderer(tool, resources)
    tone = A.sine(440.0, -12.0, 0.3)
    problems = []
    for mid in A.amps(models):
        m = models[mid]
        gains = A.gain_controls(m)
        outs = render.render_many([(mid, tone, A.values(m, {g: u for g in gains})) for u in SETTINGS])
        thd = [A.thd_db(y, 440.0) for y in outs]
        print("%d %-16s %s: THD %s dB" % (mid, m["name"], "+".join(gains), " ".join("%.1f" % t for t in thd)))
        for k in range(1, len(thd)):
            if thd[k] < thd[k - 1] - LEVEL_DB:
                problems.append("%d %s: THD falls from %.2f to %.2f dB between %g and %g" % (
                    mid, m["name"], thd[k - 1], thd[k], 10 * SETTINGS[k - 1], 10 * SETTINGS[k]))
        if thd[-1] - thd[0] < RISE_DB:
            problems.append("%d %s: THD rises by %.1f dB only" % (mid, m["name"], thd[-1] - thd[0]))
    for p in problems:
        print("FAIL: " + p)
    print("%d amps: %s" % (len(A.amps(models)), "FAILED" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
