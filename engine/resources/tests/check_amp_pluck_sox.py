"""Real check: a plucked DI from sox through one clean amp and one
high-gain amp at their defaults. sox's statistics of each render are
printed, and a sox spectrogram of each is written beside them (PNG) in the
output folder, for a look. The renders carry signal without clipping; the
high-gain amp's is the denser one: a smaller crest factor, and more
sustain (its last half second stands closer to its first) than the clean
amp's.

Usage: check_amp_pluck_sox.py MODEL_RENDER RESOURCES MODELS_JSON OUT_DIR [CLEAN_ID HIGH_GAIN_ID]
"""
import os
import re
import subprocess
import sys

import numpy as np
from scipy.io import wavfile

import amp_signals as A


def sox_stat(path):
    run = subprocess.run(["sox", path, "-n", "remix", "1", "stat"], capture_output=True, text=True, check=True)
    return run.stderr, dict((k.strip(), v) for k, v in re.findall(r"^([^:\n]+):\s*(\S+)", run.stderr, re.M))


def main():
    tool, resources, listing, out_dir = sys.argv[1:5]
    clean, heavy = (int(sys.argv[5]), int(sys.argv[6])) if len(sys.argv) > 6 else (574, 580)
    models = A.load_models(listing)
    os.makedirs(out_dir, exist_ok=True)
    di = A.pluck(2.0, "A2", -12.0)
    wavfile.write(os.path.join(out_dir, "pluck_di.wav"), A.RATE, di.astype(np.float32))
    render = A.Renderer(tool, resources)
    stats = {}
    problems = []
    for mid in (clean, heavy):
        m = models[mid]
        y = render.render(mid, di, A.values(m, {}, quiet=False))
        slug = re.sub(r"[^a-z0-9]+", "_", m["name"].lower()).strip("_")
        wav = os.path.join(out_dir, "pluck_%d_%s.wav" % (mid, slug))
        png = os.path.join(out_dir, "pluck_%d_%s.png" % (mid, slug))
        wavfile.write(wav, A.RATE, y.astype(np.float32))
        subprocess.run(["sox", wav, "-n", "spectrogram", "-o", png, "-t", "%d %s, pluck DI" % (mid, m["name"]),
                        "-x", "800", "-y", "400", "-z", "100"], check=True)
        text, values = sox_stat(wav)
        print("== %d %s (%s)\n%s" % (mid, m["name"], png, text))
        peak = max(abs(float(values["Maximum amplitude"])), abs(float(values["Minimum amplitude"])))
        rms = float(values["RMS     amplitude"])
        half = A.RATE // 2
        sustain = A.rms_db(y[-half:]) - A.rms_db(y[:half])
        stats[mid] = (peak / rms if rms > 0 else float("inf"), sustain)
        if rms < 0.003:
            problems.append("%s is silent" % m["name"])
        if peak >= 1.0:
            problems.append("%s clips (peak %.3f)" % (m["name"], peak))
    crest_clean, sustain_clean = stats[clean]
    crest_heavy, sustain_heavy = stats[heavy]
    print("crest factor: clean %.1f, high gain %.1f; last half second against the first: clean %.1f dB, "
          "high gain %.1f dB" % (crest_clean, crest_heavy, sustain_clean, sustain_heavy))
    if crest_heavy >= crest_clean:
        problems.append("the high-gain render is no denser than the clean one")
    if sustain_heavy <= sustain_clean:
        problems.append("the high-gain render sustains no longer than the clean one")
    for p in problems:
        print("FAIL: " + p)
    print("real check: %s" % ("FAILED" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
