"""A test model in place of model 413: its filter corner follows the
exponential law, its level a 65-point table (in dB). At the law inputs 0,
0.5 and 1 the rendered corner (where the response falls 3 dB) and level
equal the laws' values, within 2 % and 0.1 dB.

Usage: check_laws.py MODEL_RENDER BUNDLE_BUILDER MODELS_DIR CIRCUITS LAW_MODEL
"""
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from scipy import signal

from render_helpers import RATE, noise, render

LOW, HIGH = 200.0, 8000.0  # the exponential law's ends


def corner(x, y):
    """Where the measured response crosses -3 dB, from below the corner up."""
    f, pxx = signal.welch(x, RATE, nperseg=16384)
    _, pxy = signal.csd(x, y, RATE, nperseg=16384)
    h = 20 * np.log10(np.abs(pxy / pxx))
    h -= np.median(h[(f > 20) & (f < 60)])
    k = int(np.argmax((h < -3.0103) & (f > 60)))
    return f[k - 1] + (f[k] - f[k - 1]) * (-3.0103 - h[k - 1]) / (h[k] - h[k - 1])


def level_db(x, y):
    return 20 * np.log10(np.sqrt(np.mean(y[RATE // 4:] ** 2)) / np.sqrt(np.mean(x[RATE // 4:] ** 2)))


def main():
    tool, builder, models, circuits, law_model = sys.argv[1:6]
    with open(law_model) as f:
        points = json.load(f)["controls"][1]["points"]
    problems = []
    with tempfile.TemporaryDirectory(prefix="iw_laws_") as tmp:
        folder = os.path.join(tmp, "models")
        shutil.copytree(models, folder)
        for old in glob.glob(os.path.join(folder, "413-*.json")):
            os.remove(old)
        shutil.copy(law_model, os.path.join(folder, "413-law-probe.json"))
        bundle = os.path.join(tmp, "bundle")
        os.mkdir(bundle)
        subprocess.run([builder, "--models", folder, bundle, "--circuits", circuits], check=True)
        resources = os.path.join(bundle, "Resources.bin")
        x = noise(4.0)
        tone = 0.5 * np.sin(2 * np.pi * 100.0 * np.arange(RATE) / RATE)
        for u in (0.0, 0.5, 1.0):
            want = LOW * (HIGH / LOW) ** u
            left, _ = render(tool, resources, 413, x, f"0={u}", "1=1")
            got = corner(x, left[16:16 + len(x)])
            print(f"corner at {u}: {got:.1f} Hz, the law gives {want:.1f} Hz")
            if abs(got / want - 1) > 0.02:
                problems.append(f"corner at {u}: {got:.1f} Hz, not {want:.1f} Hz")
            want_db = points[int(round(64 * u))]
            left, _ = render(tool, resources, 413, tone, "0=1", f"1={u}")
            got_db = level_db(tone, left[16:16 + len(tone)])
            print(f"level at {u}: {got_db:.3f} dB, the table gives {want_db:.3f} dB")
            if abs(got_db - want_db) > 0.1:
                problems.append(f"level at {u}: {got_db:.3f} dB, not {want_db:.3f} dB")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
