"""The oversampled stages keep aliasing low: every amp with its gain at
maximum and a tone at -12 dBFS near 1 kHz and near 3 kHz shows no line below
20 kHz that is not a harmonic of the tone, within 50 dB of the fundamental.
The tones are 1002 Hz and 3004 Hz: 1 kHz and 3 kHz divide 48 kHz, so every
alias of theirs would fall on a harmonic and no check could see it; these
two fold their harmonics (up to the 100th and the 40th) at least 60 Hz away
from any harmonic.

Then the same amps are built again with every stage forced to 1x (each tube
and power stage's oversampling request taken out of a copy of the
descriptions): each must fail the line at one of the tones at least, which
shows that the check sees aliasing.

Usage: check_amp_aliasing.py MODEL_RENDER RESOURCES MODELS_JSON BUNDLE_BUILDER MODELS_DIR CIRCUITS
"""
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

import amp_signals as A

TONES = (1002.0, 3004.0)
LIMIT_DB = -50.0
# The oversampling request of each stage that takes one, by block name.
REQUESTS = {"TubeSim": "8", "Z30_TubeNoSag": "6", "Z30_TubeWithFeedback": "6", "Pentode": "6", "TubeJawn": "6"}


def worst_lines(render, models, settings_of):
    """Per amp, the strongest non-harmonic line of each tone (dB under the fundamental, Hz)."""
    out = {}
    for mid in A.amps(models):
        m = models[mid]
        ys = render.render_many([(mid, A.sine(f, -12.0, 0.5), settings_of(m)) for f in TONES])
        out[mid] = [A.strongest_other_line(y, f)[1:] for y, f in zip(ys, TONES)]
    return out


def at_1x(value):
    """A description with every stage's oversampling request taken out."""
    if isinstance(value, dict):
        if isinstance(value.get("block"), str) and value["block"] in REQUESTS and isinstance(value.get("set"), dict):
            value["set"].pop(REQUESTS[value["block"]], None)
        for v in value.values():
            at_1x(v)
    elif isinstance(value, list):
        for v in value:
            at_1x(v)
    return value


def main():
    tool, resources, listing, builder, models_dir, circuits = sys.argv[1:7]
    models = A.load_models(listing)

    def full_gain(m):
        return A.values(m, {g: 1.0 for g in A.gain_controls(m)})

    problems = []
    lines = worst_lines(A.Renderer(tool, resources), models, full_gain)
    for mid, found in sorted(lines.items()):
        text = ", ".join("%g Hz: %.1f dB at %.0f Hz" % (f, rel, where) for f, (rel, where) in zip(TONES, found))
        print("%d %-16s %s" % (mid, models[mid]["name"], text))
        for f, (rel, where) in zip(TONES, found):
            if rel > LIMIT_DB:
                problems.append("%d %s: at %g Hz a line %.1f dB under the fundamental at %.0f Hz" % (
                    mid, models[mid]["name"], f, -rel, where))

    with tempfile.TemporaryDirectory(prefix="iw_amps_1x_") as tmp:
        folder = os.path.join(tmp, "models")
        shutil.copytree(models_dir, folder)
        for path in glob.glob(os.path.join(folder, "*.json")) + glob.glob(os.path.join(folder, "templates", "*.json")):
            with open(path) as f:
                d = json.load(f)
            with open(path, "w") as f:
                json.dump(at_1x(d), f)
        bundle = os.path.join(tmp, "bundle")
        os.mkdir(bundle)
        subprocess.run([builder, "--models", folder, bundle, "--circuits", circuits], check=True,
                       stdout=subprocess.DEVNULL)
        lines = worst_lines(A.Renderer(tool, os.path.join(bundle, "Resources.bin")), models, full_gain)
    for mid, found in sorted(lines.items()):
        text = ", ".join("%g Hz: %.1f dB at %.0f Hz" % (f, rel, where) for f, (rel, where) in zip(TONES, found))
        print("%d %-16s at 1x: %s" % (mid, models[mid]["name"], text))
        if all(rel <= LIMIT_DB for rel, _ in found):
            problems.append("%d %s: forced to 1x it still passes the line" % (mid, models[mid]["name"]))
    for p in problems:
        print("FAIL: " + p)
    print("%d amps: %s" % (len(A.amps(models)), "FAILED" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
