"""The cabinet models through iw_model_render, on a cabinet package:

- white noise through each cabinet of the package, at the default
  microphone, distance and position: the third octave at 8 kHz 12 dB or
  more below the one at 1 kHz, the one at 50 Hz 6 dB or more below;
- at 45 degrees the 4-8 kHz energy is 3 dB or more below the on-axis one;
- the farthest distance starts 5.7 m x 48000 / 343 samples after the
  closest (1 sample);
- cabinet types 0-11, taken to models as the host's table does, each
  render finite with their peak below 2.0;
- a plucked A2 DI from sox through the first cabinet, written as a WAV
  with sox's spectrogram of it beside it, to look at.

Usage: check_cabinets_render.py MODEL_RENDER RESOURCES PACKAGE OUTDIR
       check_cabinets_render.py MODEL_RENDER RESOURCES --build BUNDLE_BUILDER OUTDIR MODELS_DIR
The second form makes the whole package of twelve cabinets for the run and
gives it to check_cabinets_package.py too.
"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy.io import wavfile

from cabinet_package_reader import DISTANCE_AXES, Package

RATE = 48000
SETTLED = 24000  # the mixer's and the level's glides, and the cabinet's first fade, are over by then
# Cabinet index -> its cabinet model.
CABINET_MODELS = [501, 502, 499, 495, 496, 503, 494, 497, 498, 500, 504, 505]
KEYS = ["4x12_closed_vintage", "2x12_open_vintage", "4x12_closed_modern", "2x12_closed_modern",
        "4x12_slant_vintage", "2x12_open_modern", "4x12_closed_heavy", "2x12_open_american",
        "2x12_closed_british", "4x12_straight_british", "2x12_open_blue", "4x12_closed_deep"]
# The host's cabinet type 0-11 -> catalog index of the cabinet model.
CAB_TYPE_TO_CATALOG = [48, 65, 57, 55, 47, 61, 62, 46, 45, 59, 69, 67]


def render(tool, resources, package, model, signal, *values):
    with tempfile.TemporaryDirectory(prefix="iw_cabinets_") as tmp:
        source, out = os.path.join(tmp, "in.f32"), os.path.join(tmp, "out.wav")
        np.asarray(signal, dtype="<f4").tofile(source)
        subprocess.run([tool, "render", resources, str(model), source, out, *values, f"--cabinets={package}"],
                       check=True)
        rate, data = wavfile.read(out)
    assert rate == RATE and data.shape[1] == 2, (rate, data.shape)
    return data[:, 0].astype(np.float64)


def third_octave_db(y, centre):
    power = np.abs(np.fft.rfft(y)) ** 2
    f = np.fft.rfftfreq(len(y), 1 / RATE)
    band = (f >= centre / 2 ** (1 / 6)) & (f < centre * 2 ** (1 / 6))
    return 10 * np.log10(np.mean(power[band]))


def band_energy(y, lo, hi):
    power = np.abs(np.fft.rfft(y)) ** 2
    f = np.fft.rfftfreq(len(y), 1 / RATE)
    return float(np.sum(power[(f >= lo) & (f < hi)]))


def onset(h):
    level = 0.1 * np.max(np.abs(h))
    i = int(np.argmax(np.abs(h) >= level))
    a, b = abs(h[i - 1]), abs(h[i])
    return i - 1 + (level - a) / (b - a)


def check(tool, resources, package, outdir, problems):
    keys = Package(package).keys()
    cabinets = [KEYS.index(k) for k in keys]
    noise = np.random.default_rng(5).uniform(-0.5, 0.5, RATE + SETTLED)
    for cab in cabinets:
        y = render(tool, resources, package, CABINET_MODELS[cab], noise)[SETTLED:]
        ref = third_octave_db(y, 1000)
        low, high = third_octave_db(y, 50) - ref, third_octave_db(y, 8000) - ref
        print(f"model {CABINET_MODELS[cab]} ({KEYS[cab]}): white noise at 50 Hz {low:.1f} dB, at 8 kHz {high:.1f} dB "
              "against 1 kHz")
        if high > -12.0:
            problems.append(f"model {CABINET_MODELS[cab]}: 8 kHz only {-high:.1f} dB below 1 kHz")
        if low > -6.0:
            problems.append(f"model {CABINET_MODELS[cab]}: 50 Hz only {-low:.1f} dB below 1 kHz")

    first = cabinets[0]
    model = CABINET_MODELS[first]
    on = render(tool, resources, package, model, noise, "3=0")[SETTLED:]
    off = render(tool, resources, package, model, noise, "3=45")[SETTLED:]
    drop = 10 * np.log10(band_energy(on, 4000, 8000) / band_energy(off, 4000, 8000))
    print(f"model {model}: 45 degrees takes {drop:.2f} dB off 4-8 kHz")
    if drop < 3.0:
        problems.append(f"model {model}: 45 degrees takes only {drop:.2f} dB off 4-8 kHz")

    impulse = np.zeros(SETTLED + 4096)
    impulse[SETTLED] = 1.0
    near = render(tool, resources, package, model, impulse, "1=0")[SETTLED:]
    far = render(tool, resources, package, model, impulse, "1=1")[SETTLED:]
    late, want = onset(far) - onset(near), DISTANCE_AXES[first][-1] * RATE / 343.0
    print(f"model {model}: the farthest distance starts {late:.2f} samples after the closest, {want:.2f} expected")
    if abs(late - want) > 1.0:
        problems.append(f"model {model}: the farthest distance starts {late:.2f} samples late, not {want:.2f}")

    with open(os.path.join(os.path.dirname(resources), "models.json")) as f:
        by_index = {m["catalogIndex"]: m["id"] for m in json.load(f)["models"]}
    short = noise[:RATE // 2]
    for cab_type, index in enumerate(CAB_TYPE_TO_CATALOG):
        y = render(tool, resources, package, by_index[index], short)
        peak = float(np.max(np.abs(y)))
        if not np.all(np.isfinite(y)) or peak >= 2.0:
            problems.append(f"cabinet type {cab_type} (model {by_index[index]}): peak {peak}, finite "
                            f"{bool(np.all(np.isfinite(y)))}")
    print(f"cabinet types 0-11 rendered through models {[by_index[i] for i in CAB_TYPE_TO_CATALOG]}")

    with tempfile.TemporaryDirectory(prefix="iw_cabinets_") as tmp:
        di = os.path.join(tmp, "pluck.wav")
        subprocess.run(["sox", "-n", "-r", "48000", "-c", "1", "-b", "32", "-e", "float", di, "synth", "3", "pluck",
                        "A2", "vol", "0.7"], check=True)
        _, pluck = wavfile.read(di)
    y = render(tool, resources, package, model, np.concatenate([np.zeros(SETTLED), pluck]))[SETTLED:]
    wav = os.path.join(outdir, "cabinet_pluck.wav")
    png = os.path.join(outdir, "cabinet_pluck_spectrogram.png")
    wavfile.write(wav, RATE, y.astype(np.float32))
    subprocess.run(["sox", wav, "-n", "spectrogram", "-t", f"pluck A2 through model {model}", "-o", png], check=True)
    top = band_energy(y, 10000, 24000) / band_energy(y, 20, 24000)
    print(f"pluck through model {model}: RMS {np.sqrt(np.mean(y ** 2)):.4f}, {10 * np.log10(top):.1f} dB above 10 kHz; "
          f"wrote {wav} and {png}")
    if np.sqrt(np.mean(y ** 2)) < 0.01 or top > 1e-3:
        problems.append(f"the pluck through model {model} is silent or not band-limited")


def main():
    tool, resources = sys.argv[1:3]
    problems = []
    if sys.argv[3] == "--build":
        builder, outdir, models = sys.argv[4:7]
        with tempfile.TemporaryDirectory(prefix="iw_cabinets_", dir=outdir) as tmp:
            package = os.path.join(tmp, "cupboard.bin")
            subprocess.run([builder, "--cabinets", package], check=True)
            check(tool, resources, package, outdir, problems)
            grid = subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                "check_cabinets_package.py"), package, models,
                                   os.path.join(outdir, "cabinet_microphones_all.png")])
            if grid.returncode != 0:
                problems.append("the whole package fails its numpy checks")
    else:
        package, outdir = sys.argv[3:5]
        check(tool, resources, package, outdir, problems)
    for problem in problems:
        print(problem)
    print("FAILED" if problems else "ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
