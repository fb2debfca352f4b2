#!/usr/bin/python3
"""Cross-checks the processor component through the host kit, in 256-frame
blocks as a host gives them:

- a stereo 997 Hz tone made by sox at 48 kHz and one at 44.1 kHz come back,
  through the default preset, with their FFT peak at 997 +- 3 Hz (numpy) and
  not silent, read with python's wave;
- bypassed, the output equals the input sample for sample after the first
  block (which fades from the processed sound to the dry one).

Usage: check_component_audio.py COMPONENT_PROBE ADAPTER_PROBE RESOURCES_BIN
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy as np

PROBE, ADAPTER, RESOURCES = sys.argv[1], sys.argv[2], sys.argv[3]
BLOCK = 256
FAILURES = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


def read(path):
    with wave.open(path, "rb") as w:
        check(w.getnchannels() == 2 and w.getsampwidth() == 2, "%s: 16-bit stereo" % path)
        rate = w.getframerate()
        x = np.frombuffer(w.readframes(w.getnframes()), "<i2").reshape(-1, 2)
    return rate, x


def run(root, source, target, *extra):
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(root, "config"), HOME=os.path.join(root, "home"),
               XDG_DOCUMENTS_DIR=os.path.join(root, "documents"))
    done = subprocess.run([PROBE, "process", root, source, target, *extra], check=True, capture_output=True,
                          text=True, env=env)
    got = json.loads(done.stdout.strip().splitlines()[-1])
    check(got == {"initialize": 0, "setup": 0, "process": 0}, "component answers %s" % got)


def tone(root, rate):
    source = os.path.join(root, "tone%d.wav" % rate)
    target = os.path.join(root, "tone%d_out.wav" % rate)
    subprocess.run(["sox", "-n", "-r", str(rate), "-c", "2", "-b", "16", source, "synth", "3", "sine", "997",
                    "vol", "0.25", "pad", "0.5", "0"], check=True)
    run(root, source, target)
    got_rate, y = read(target)
    _, x = read(source)
    check(got_rate == rate and y.shape == x.shape, "%d Hz: %s back for %s" % (rate, y.shape, x.shape))
    # The second half: well past the start-up dip.
    part = y[len(y) // 2:, 0].astype(np.float64) / 32768.0
    rms = float(np.sqrt(np.mean(part * part)))
    check(rms > 1e-3, "%d Hz: output RMS %g" % (rate, rms))
    spectrum = np.abs(np.fft.rfft(part * np.hanning(len(part))))
    peak = float(np.fft.rfftfreq(len(part), 1.0 / rate)[int(np.argmax(spectrum))])
    check(abs(peak - 997.0) <= 3.0, "%d Hz: FFT peak at %.2f Hz" % (rate, peak))


def bypass(root):
    source, target = os.path.join(root, "bypass.wav"), os.path.join(root, "bypass_out.wav")
    subprocess.run(["sox", "-n", "-r", "48000", "-c", "2", "-b", "16", source, "synth", "1", "sine", "997",
                    "sine", "440", "vol", "0.5"], check=True)
    run(root, source, target, "bypass")
    _, x = read(source)
    _, y = read(target)
    check(x.shape == y.shape, "bypass: %s back for %s" % (y.shape, x.shape))
    differ = int(np.count_nonzero(x[BLOCK:] != y[BLOCK:]))
    check(differ == 0, "bypass: %d samples differ after the first block" % differ)


with tempfile.TemporaryDirectory() as root:
    data = os.path.join(root, "share", "Vantrel", "Vorn", "data")
    os.makedirs(data)
    for folder in ("config", "home", "documents"):
        os.makedirs(os.path.join(root, folder))
    shutil.copyfile(RESOURCES, os.path.join(data, "Resources.bin"))
    subprocess.run([ADAPTER, "cupboard", os.path.join(data, "cupboard.bin")], check=True)
    for rate in (48000, 44100):
        tone(root, rate)
    bypass(root)

if FAILURES:
    sys.exit(1)
print("component: 997 Hz tones at 48 and 44.1 kHz keep their peak; bypass is the input after the first block")
