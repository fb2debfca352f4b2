"""The twelve room models through iw_model_render, from an impulse:

- at damping 8.0 kHz and at 3.7 kHz the Schroeder RT60 (a T20 fit, from
  -5 to -25 dB of the backward-integrated energy) lies in 0.2-0.8 s;
- the 4-8 kHz RT60 is 20 % or more shorter at 3.7 kHz than at 8.0 kHz;
- the room filter takes 6 dB or more off the room's energy below 100 Hz;
- nine reflections give more early energy (the first 50 ms) than four;
- every render is finite with its peak below 2.0.

Usage: check_rooms_render.py MODEL_RENDER RESOURCES
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy.io import wavfile
from scipy.signal import butter, sosfilt

RATE = 48000
SETTLED = 24000
ROOMS = [326, 335, 337, 339, 341, 343, 345, 347, 349, 351, 353, 355]
DAMPING, FILTER, REFLECTIONS = 5, 6, 7  # parameter indices


def render(tool, resources, model, signal, *values):
    with tempfile.TemporaryDirectory(prefix="iw_rooms_") as tmp:
        source, out = os.path.join(tmp, "in.f32"), os.path.join(tmp, "out.wav")
        np.asarray(signal, dtype="<f4").tofile(source)
        subprocess.run([tool, "render", resources, str(model), source, out, *values], check=True)
        rate, data = wavfile.read(out)
    assert rate == RATE and data.shape[1] == 2, (rate, data.shape)
    return data[:, 0].astype(np.float64)


def rt60(h, band=None):
    if band is not None:
        h = sosfilt(butter(4, band, "bandpass", fs=RATE, output="sos"), h)
    energy = np.cumsum((h ** 2)[::-1])[::-1]
    decay = 10 * np.log10(energy / energy[0] + 1e-300)
    fit = np.nonzero((decay <= -5) & (decay >= -25))[0]
    slope = np.polyfit(fit / RATE, decay[fit], 1)[0]  # dB per second
    return -60.0 / slope


def low_energy(h):
    return float(np.sum(sosfilt(butter(4, 100, "lowpass", fs=RATE, output="sos"), h) ** 2))


def main():
    tool, resources = sys.argv[1:3]
    impulse = np.zeros(SETTLED + 3 * RATE // 2)
    impulse[SETTLED] = 1.0
    problems = []
    for room in ROOMS:
        responses = {}
        for values in ((f"{DAMPING}=0",), (f"{DAMPING}=1",), (f"{FILTER}=true",), (f"{REFLECTIONS}=9",)):
            y = render(tool, resources, room, impulse, *values)
            if not np.all(np.isfinite(y)) or np.max(np.abs(y)) >= 2.0:
                problems.append(f"room {room} {values}: peak {np.max(np.abs(y))}, finite {bool(np.all(np.isfinite(y)))}")
                continue
            responses[values[0]] = y[SETTLED:]
        if len(responses) < 4:
            continue
        bright, dark = responses[f"{DAMPING}=0"], responses[f"{DAMPING}=1"]
        times = [rt60(bright), rt60(dark)]
        top = [rt60(bright, (4000, 8000)), rt60(dark, (4000, 8000))]
        cut = 10 * np.log10(low_energy(bright) / low_energy(responses[f"{FILTER}=true"]))
        early = int(0.05 * RATE)
        more = 10 * np.log10(np.sum(responses[f"{REFLECTIONS}=9"][:early] ** 2) / np.sum(bright[:early] ** 2))
        print(f"room {room}: RT60 {times[0]:.3f} s at 8.0 kHz, {times[1]:.3f} s at 3.7 kHz; 4-8 kHz {top[0]:.3f} s "
              f"and {top[1]:.3f} s; the filter takes {cut:.1f} dB off below 100 Hz; nine reflections {more:+.1f} dB early")
        for t in times:
            if not 0.2 <= t <= 0.8:
                problems.append(f"room {room}: RT60 {t:.3f} s outside 0.2-0.8 s")
        if top[1] > 0.8 * top[0]:
            problems.append(f"room {room}: 4-8 kHz RT60 {top[1]:.3f} s at 3.7 kHz, {top[0]:.3f} s at 8.0 kHz")
        if cut < 6.0:
            problems.append(f"room {room}: the filter takes only {cut:.1f} dB off below 100 Hz")
        if more <= 1.0:
            problems.append(f"room {room}: nine reflections give {more:+.1f} dB of early energy")
    for problem in problems:
        print(problem)
    print("FAILED" if problems else "ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
