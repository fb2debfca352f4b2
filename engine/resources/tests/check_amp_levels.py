"""Every amp at its defaults, with all controls at their minimum and with
all at their maximum (and, where it has noise reduction, all at maximum
with the noise reduction off, so that the threshold does not silence the
test): a plucked DI from sox and a 1 kHz sine, both peaking at -12 dBFS,
come out finite and peaking below 2.0; at the defaults their RMS lies
between -30 and -6 dBFS.

Usage: check_amp_levels.py MODEL_RENDER RESOURCES MODELS_JSON
"""
import sys

import numpy as np

import amp_signals as A

PEAK = 2.0
RMS_RANGE = (-30.0, -6.0)


def main():
    tool, resources, listing = sys.argv[1:4]
    models = A.load_models(listing)
    render = A.Renderer(tool, resources)
    signals = {"pluck": A.pluck(0.3), "1 kHz": A.sine(1000.0, -12.0, 0.3)}
    problems = []
    for mid in A.amps(models):
        m = models[mid]
        cases = {"defaults": [], "all at minimum": A.knob_values(m, "min"), "all at maximum": A.knob_values(m, "max")}
        if "Noise Reduction" in A.parameters(m):
            cases["all at maximum, noise reduction off"] = cases["all at maximum"] + A.values(
                m, {"Noise Reduction": False}, quiet=False)
        jobs, names = [], []
        for case, settings in cases.items():
            for sname, x in signals.items():
                jobs.append((mid, x, settings))
                names.append((case, sname))
        outs = render.render_many(jobs)
        line = []
        for (case, sname), y in zip(names, outs):
            peak = float(np.max(np.abs(y))) if np.all(np.isfinite(y)) else float("nan")
            where = "%d %s, %s, %s" % (mid, m["name"], case, sname)
            if not np.all(np.isfinite(y)):
                problems.append(where + ": samples that are not finite")
            elif peak >= PEAK:
                problems.append(where + ": peak %.3f" % peak)
            if case == "defaults":
                rms = A.rms_db(y)
                line.append("%s RMS %.1f dBFS" % (sname, rms))
                if not RMS_RANGE[0] <= rms <= RMS_RANGE[1]:
                    problems.append(where + ": RMS %.1f dBFS" % rms)
            line.append("%s/%s peak %.3f" % (case, sname, peak))
        print("%d %-16s %s" % (mid, m["name"], "; ".join(line)))
    for p in problems:
        print("FAIL: " + p)
    print("%d amps: %s" % (len(A.amps(models)), "FAILED" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
