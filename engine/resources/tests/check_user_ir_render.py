"""The user impulse-response model (493) through iw_model_render, with
impulse responses that sox makes, loaded through yq_loadIR:

- at level 0 dB, mix 1 and both filters off, white noise comes out as
  numpy.convolve of the noise and the response, within 1e-4 of full scale,
  for a response of 2048 samples in slot 1 (parameter 0 = 2) and one of
  1024 samples in slot 0;
- a slot that holds nothing passes the input on (which gives the gain of
  the path to the output, the yardstick of the rest);
- mix 0 gives the dry input back; the high-pass at 500 Hz takes the
  energy below 100 Hz down by 20 dB or more;
- the level's default of -18 dB is 18 dB below the 0 dB render.

The model stands behind the path B split and reaches the output through
the join mixer's channel 1, centred: a gain of 0.7071068 and one engine
block of latency.

Usage: check_user_ir_render.py MODEL_RENDER RESOURCES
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
LATENCY = 16
CENTRE = 0.7071068  # the mixer's pan law at the centre
SLOT, HIGH_PASS, LOW_PASS, MIX, LEVEL = 0, 1, 2, 3, 4


def sox_response(path, samples, effects):
    """A decaying noise burst shaped by sox, as raw float32."""
    wav = path + ".wav"
    subprocess.run(["sox", "-n", "-r", "48000", "-c", "1", "-b", "32", "-e", "float", wav, "synth",
                    f"{samples}s", "pinknoise", *effects, "fade", "q", "0", f"{samples}s", f"{samples - 1}s",
                    "vol", "0.5"], check=True)
    _, h = wavfile.read(wav)
    h = np.asarray(h, dtype=np.float64)[:samples]
    h = np.concatenate([h, np.zeros(samples - len(h))])
    h.astype("<f4").tofile(path)
    return h.astype(np.float32).astype(np.float64)


def render(tool, resources, signal, tmp, *options):
    source, out = os.path.join(tmp, "in.f32"), os.path.join(tmp, "out.wav")
    np.asarray(signal, dtype="<f4").tofile(source)
    subprocess.run([tool, "render", resources, "493", source, out, *options], check=True)
    rate, data = wavfile.read(out)
    assert rate == RATE and data.shape[1] == 2, (rate, data.shape)
    return data[:, 0].astype(np.float64) / CENTRE


def aligned(y):
    return y[LATENCY:]


def gain_of(y, x):
    """The gain from x to y over the settled part, a least-squares fit."""
    return float(np.dot(y[SETTLED:], x[SETTLED:len(y)]) / np.dot(x[SETTLED:len(y)], x[SETTLED:len(y)]))


def main():
    tool, resources = sys.argv[1:3]
    x = np.random.default_rng(11).uniform(-0.5, 0.5, SETTLED + RATE // 2).astype(np.float32).astype(np.float64)
    problems = []
    flat = (f"{LEVEL}=0",)
    with tempfile.TemporaryDirectory(prefix="iw_user_ir_") as tmp:
        long_ir = sox_response(os.path.join(tmp, "long.f32"), 2048, ["lowpass", "3000", "highpass", "80"])
        short_ir = sox_response(os.path.join(tmp, "short.f32"), 1024, ["bandpass", "1200", "2q"])
        # The mixer's glides settle a hair off their targets: the path's gain
        # is measured on an empty slot, which passes the input on.
        y = aligned(render(tool, resources, x, tmp, f"{SLOT}=5", *flat))
        path = gain_of(y, x)
        error = float(np.max(np.abs(y[SETTLED:] / path - x[SETTLED:len(y)])))
        print(f"an empty slot: the input at a gain of {path:.7f}, off it by {error:.2e} at most")
        if abs(path - 1.0) > 1e-3 or error > 1e-5:
            problems.append(f"an empty slot does not pass the input on: gain {path:.7f}, off it by {error:.2e}")
        for name, ir, slot in (("2048 samples in slot 1", long_ir, 1), ("1024 samples in slot 0", short_ir, 0)):
            y = aligned(render(tool, resources, x, tmp, f"{SLOT}={slot + 1}", *flat,
                               f"--ir={slot}:{os.path.join(tmp, 'long.f32' if slot == 1 else 'short.f32')}"))
            want = np.convolve(x, ir)[:len(y)]
            error = float(np.max(np.abs(y[SETTLED:] / path - want[SETTLED:len(y)])))
            print(f"{name}: the render differs from numpy.convolve by {error:.2e} at most")
            if error > 1e-4:
                problems.append(f"{name}: the render differs from numpy.convolve by {error:.2e}")


        ir_option = f"--ir=1:{os.path.join(tmp, 'long.f32')}"
        dry = aligned(render(tool, resources, x, tmp, f"{SLOT}=2", *flat, f"{MIX}=0", ir_option))
        error = float(np.max(np.abs(dry[SETTLED:] / path - x[SETTLED:len(dry)])))
        print(f"mix 0: the render differs from the input by {error:.2e} at most")
        if error > 1e-4:
            problems.append(f"mix 0 does not give the input back: {error:.2e}")

        low = butter(4, 100, "lowpass", fs=RATE, output="sos")
        wet = aligned(render(tool, resources, x, tmp, f"{SLOT}=2", *flat, ir_option))
        cut = aligned(render(tool, resources, x, tmp, f"{SLOT}=2", *flat, f"{HIGH_PASS}=500", ir_option))
        drop = 10 * np.log10(np.sum(sosfilt(low, wet)[SETTLED:] ** 2) / np.sum(sosfilt(low, cut)[SETTLED:] ** 2))
        print(f"the high-pass at 500 Hz takes {drop:.1f} dB off below 100 Hz")
        if drop < 20.0:
            problems.append(f"the high-pass at 500 Hz takes only {drop:.1f} dB off below 100 Hz")

        quiet = aligned(render(tool, resources, x, tmp, f"{SLOT}=2", ir_option))
        level = 20 * np.log10(np.sqrt(np.sum(quiet[SETTLED:] ** 2) / np.sum(wet[SETTLED:] ** 2)))
        print(f"the default level gives {level:.2f} dB")
        if abs(level + 18.0) > 0.05:
            problems.append(f"the default level gives {level:.2f} dB, not -18 dB")
    for problem in problems:
        print(problem)
    print("FAILED" if problems else "ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
