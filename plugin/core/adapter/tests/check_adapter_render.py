#!/usr/bin/python3
"""Cross-checks the engine adapter's render path on the real engine, whose
new instance (every slot empty) is a pure delay:

- a 997 Hz tone made by sox at 44.1 kHz comes back, through the converters
  to 48 kHz and back, with the rough frequency and the RMS sox's stat finds
  in the tone (RMS within 0.1 dB);
- a click train at 44.1, 48 and 96 kHz comes back delayed by the latency the
  adapter reports, within one frame, as scipy's cross-correlation finds it.

Each signal starts with a second of silence, so the start-up dip after the
start passes unheard.

Usage: check_adapter_render.py RENDER_PROBE ADAPTER_PROBE RESOURCES_BIN
"""

import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from scipy import signal

RENDER, ADAPTER, RESOURCES = sys.argv[1], sys.argv[2], sys.argv[3]
FAILURES = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


def render(root, rate, block, source, target):
    done = subprocess.run([RENDER, "render", root, str(rate), str(block), source, target], check=True,
                          capture_output=True, text=True)
    got = json.loads(done.stdout)
    check(got["init"] >= 0 and got["handle"] >= 0 and got["prepare"] == 0,
          "the engine, an instance and the preparation at %d Hz: %s" % (rate, got))
    check(got["result"] == 0, "Render at %d Hz gave %d" % (rate, got["result"]))
    return got


def sox_stat(path, rate, start, seconds):
    done = subprocess.run(["sox", "-t", "f32", "-r", str(rate), "-c", "2", path, "-n", "trim", str(start),
                           str(seconds), "remix", "1", "stat"], check=True, capture_output=True, text=True)
    stat = {}
    for line in done.stderr.splitlines():
        m = re.match(r"^(\w+)\s+(\w+):\s+(\S+)", line)
        if m:
            stat[m.group(1) + " " + m.group(2)] = float(m.group(3))
    return stat


def tone(root):
    source, target = os.path.join(root, "tone.f32"), os.path.join(root, "tone_out.f32")
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "32", "-e", "floating-point", "-t", "f32", source,
                    "synth", "3", "sine", "997", "vol", "0.5", "pad", "1", "0"], check=True)
    render(root, 44100, 512, source, target)
    made = sox_stat(source, 44100, 1.5, 2)
    came = sox_stat(target, 44100, 1.5, 2)
    check(abs(came["Rough frequency"] - made["Rough frequency"]) <= 0.01 * made["Rough frequency"],
          "rough frequency %g, the tone's %g" % (came["Rough frequency"], made["Rough frequency"]))
    db = 20 * math.log10(came["RMS amplitude"] / made["RMS amplitude"])
    check(abs(db) <= 0.1, "RMS %g against the tone's %g: %.3f dB" % (came["RMS amplitude"], made["RMS amplitude"], db))


def clicks(root, rate):
    source, target = os.path.join(root, "clicks.f32"), os.path.join(root, "clicks_out.f32")
    frames = 2 * rate
    x = np.zeros((frames, 2), "<f4")
    # Clicks a tenth of a second apart, unevenly placed within the block.
    for k in range(rate + 37, frames - rate // 10, rate // 10):
        x[k, 0] = 0.5
        x[k, 1] = -0.25
    x.tofile(source)
    got = render(root, rate, 480, source, target)
    y = np.fromfile(target, "<f4").reshape(-1, 2)
    check(y.shape == x.shape, "%d Hz: %d frames back for %d" % (rate, len(y), len(x)))
    start = rate // 2
    for channel in (0, 1):
        a, b = x[start:, channel].astype(np.float64), y[start:, channel].astype(np.float64)
        c = signal.correlate(b, a, mode="full", method="fft")
        lag = int(np.argmax(np.abs(c))) - (len(a) - 1)
        check(abs(lag - got["latency"]) <= 1,
              "%d Hz channel %d: delay %d frames, latency reported %d" % (rate, channel, lag, got["latency"]))


with tempfile.TemporaryDirectory() as root:
    data = os.path.join(root, "share", "Vantrel", "Vorn", "data")
    os.makedirs(data)
    shutil.copyfile(RESOURCES, os.path.join(data, "Resources.bin"))
    subprocess.run([ADAPTER, "cupboard", os.path.join(data, "cupboard.bin")], check=True)
    tone(root)
    for rate in (44100, 48000, 96000):
        clicks(root, rate)

if FAILURES:
    sys.exit(1)
print("adapter render: the tone keeps its frequency and level; the clicks come at the reported latency")
