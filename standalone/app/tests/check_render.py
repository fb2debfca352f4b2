#!/usr/bin/python3
"""ironwake-vorn --render against sox and numpy, through the real Vorn module.

Usage: check_render.py PROGRAM BUNDLE ADAPTER_PROBE RESOURCES_BIN

The module finds its data under the install root its environment names; a
fresh one is laid out here (Resources.bin and a cabinet package the adapter
probe writes), as the component checks do.

- a 997 Hz sine from sox comes back as a stereo float WAV (sox --i; numpy
  through scipy's reader, since python's wave reads PCM only) of the input's
  length plus the printed latency, with its peak at 997 Hz;
- a stereo input renders like its first channel alone;
- a rate off the table, a missing input and bad options exit 2 naming what
  was wrong; a bundle that is not there and an output that cannot be
  written exit 1 naming it, leave no file and keep an older one whole;
- --session: an empty session renders as none; a missing one, and a cut
  one (moved aside to .rejected), exit 1 naming the file and write nothing.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

import numpy as np
from scipy.io import wavfile

PROGRAM, BUNDLE, ADAPTER, RESOURCES = sys.argv[1:5]
FAILURES = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


def sine(path, rate, channels=1, seconds=1.5, silent_right=False):
    effects = ["synth", str(seconds), "sine", "997"]
    if channels == 2 and silent_right:
        effects = ["synth", str(seconds), "sine", "997", "sine", "997", "remix", "1", "0"]
    subprocess.run(["sox", "-D", "-n", "-r", str(rate), "-c", str(channels), "-b", "16", path] + effects +
                   ["gain", "-12"], check=True)


def render(env, source, target, *extra):
    return subprocess.run([PROGRAM, "--render", source, target, "--vst3-path", BUNDLE, *extra], env=env,
                          capture_output=True, text=True, timeout=120)


def sox_info(path):
    out = subprocess.run(["sox", "--i", path], capture_output=True, text=True, check=True).stdout
    return {k.strip(): v.strip() for k, v in (line.split(":", 1) for line in out.splitlines() if ":" in line)}


def good_render(env, root, rate):
    source, target = os.path.join(root, f"in{rate}.wav"), os.path.join(root, f"out{rate}.wav")
    sine(source, rate)
    done = render(env, source, target, "--frames", "256")
    check(done.returncode == 0, f"{rate} Hz: exit {done.returncode}: {done.stderr}")
    if done.returncode != 0:
        return None
    latency = int(re.search(r"latency (\d+)", done.stdout).group(1))
    info = sox_info(target)
    check(info.get("Channels") == "2" and info.get("Sample Rate") == str(rate) and
          info.get("Sample Encoding") == "32-bit Floating Point PCM", f"{rate} Hz: sox --i says {info}")
    got_rate, y = wavfile.read(target)
    _, x = wavfile.read(source)
    check(got_rate == rate and y.dtype == np.float32 and y.shape == (len(x) + latency, 2),
          f"{rate} Hz: {y.shape} {y.dtype} back for {len(x)} frames and latency {latency}")
    part = y[len(y) // 2:, 0].astype(np.float64)
    rms = float(np.sqrt(np.mean(part * part)))
    check(rms > 1e-3, f"{rate} Hz: output RMS {rms}")
    spectrum = np.abs(np.fft.rfft(part * np.hanning(len(part))))
    peak = float(np.fft.rfftfreq(len(part), 1.0 / rate)[int(np.argmax(spectrum))])
    check(abs(peak - 997.0) <= 3.0, f"{rate} Hz: FFT peak at {peak:.2f} Hz")
    return y


def first_channel_feeds(env, root, mono_out):
    source, target = os.path.join(root, "stereo.wav"), os.path.join(root, "stereo_out.wav")
    sine(source, 48000, channels=2, silent_right=True)
    done = render(env, source, target, "--frames", "256")
    check(done.returncode == 0, f"stereo input: exit {done.returncode}: {done.stderr}")
    if done.returncode == 0 and mono_out is not None:
        _, y = wavfile.read(target)
        check(y.shape == mono_out.shape and np.array_equal(y, mono_out),
              "a stereo input does not render as its first channel alone")


def refusals(env, root):
    source = os.path.join(root, "in48000.wav")
    low = os.path.join(root, "low.wav")
    sine(low, 22050)
    cases = [
        ("a rate off the table", [PROGRAM, "--render", low, os.path.join(root, "x.wav"), "--vst3-path", BUNDLE],
         2, "22050"),
        ("no input", [PROGRAM, "--render", os.path.join(root, "none.wav"), os.path.join(root, "x.wav"),
                      "--vst3-path", BUNDLE], 2, "none.wav"),
        ("frames below 16", [PROGRAM, "--render", source, os.path.join(root, "x.wav"), "--frames", "8"], 2, "8"),
        ("frames above 2048", [PROGRAM, "--render", source, os.path.join(root, "x.wav"), "--frames", "4096"], 2,
         "4096"),
        ("an unknown option", [PROGRAM, "--rendr", source], 2, "--rendr"),
        ("no bundle", [PROGRAM, "--render", source, os.path.join(root, "x.wav"), "--vst3-path",
                       os.path.join(root, "Vorn.vst3")], 1, os.path.join(root, "Vorn.vst3")),
        ("an output in a missing folder", [PROGRAM, "--render", source, os.path.join(root, "no", "x.wav"),
                                           "--vst3-path", BUNDLE], 1, os.path.join(root, "no", "x.wav")),
        ("an output that is a folder", [PROGRAM, "--render", source, os.path.join(root, "folder.wav"),
                                        "--vst3-path", BUNDLE], 1, "folder.wav"),
    ]
    os.makedirs(os.path.join(root, "folder.wav"))
    for what, argv, code, named in cases:
        done = subprocess.run(argv, env=env, capture_output=True, text=True, timeout=120)
        check(done.returncode == code and named in done.stderr,
              f"{what}: exit {done.returncode} (expected {code}), stderr {done.stderr!r} should name {named!r}")
    check(not os.path.exists(os.path.join(root, "x.wav")), "a refused render left x.wav")
    check(os.path.isdir(os.path.join(root, "folder.wav")), "the folder in the output's place was replaced")
    check(not [f for f in os.listdir(root) if f.startswith(".writeall")], "a temporary file was left behind")
    # An older output stays whole when the new render cannot load its module.
    old = os.path.join(root, "out48000.wav")
    before = open(old, "rb").read()
    subprocess.run([PROGRAM, "--render", source, old, "--vst3-path", os.path.join(root, "Vorn.vst3")], env=env,
                   capture_output=True, timeout=120)
    check(open(old, "rb").read() == before, "a failed render changed the older output")


def sessions(env, root, mono_out):
    source = os.path.join(root, "in48000.wav")
    empty = os.path.join(root, "empty.session")
    with open(empty, "wb") as f:
        f.write(b"CORP" + struct.pack("<I", 0))
    target = os.path.join(root, "session_out.wav")
    done = render(env, source, target, "--frames", "256", "--session", empty)
    check(done.returncode == 0, f"an empty session: exit {done.returncode}: {done.stderr}")
    if done.returncode == 0 and mono_out is not None:
        check(np.array_equal(wavfile.read(target)[1], mono_out), "an empty session changed the render")
    cut = os.path.join(root, "cut.session")
    with open(cut, "wb") as f:
        f.write(b"CORP" + struct.pack("<I", 5000) + b"PMOC" + struct.pack("<I", 4992) + b"NRVR")
    for what, session, named in (("a missing session", os.path.join(root, "none.session"), "none.session"),
                                 ("a cut session", cut, "cut short")):
        target = os.path.join(root, "refused_out.wav")
        done = render(env, source, target, "--session", session)
        check(done.returncode == 1 and session in done.stderr and named in done.stderr,
              f"{what}: exit {done.returncode}, stderr {done.stderr!r}")
        check(not os.path.exists(target), f"{what}: a render was written")
    check(not os.path.exists(cut) and os.path.exists(cut + ".rejected"), "the cut session was not moved aside")


with tempfile.TemporaryDirectory() as root:
    data = os.path.join(root, "share", "Vantrel", "Vorn", "data")
    os.makedirs(data)
    for folder in ("config", "home"):
        os.makedirs(os.path.join(root, folder))
    shutil.copyfile(RESOURCES, os.path.join(data, "Resources.bin"))
    subprocess.run([ADAPTER, "cupboard", os.path.join(data, "cupboard.bin")], check=True)
    env = dict(os.environ, IRONWAKE_INSTALL_ROOT=root, HOME=os.path.join(root, "home"),
               XDG_CONFIG_HOME=os.path.join(root, "config"))
    mono = good_render(env, root, 48000)
    good_render(env, root, 44100)
    first_channel_feeds(env, root, mono)
    sessions(env, root, mono)
    refusals(env, root)

if FAILURES:
    sys.exit(1)
print("ironwake-vorn --render: sox's sine back as stereo float at 48 and 44.1 kHz; refusals named")
