#!/usr/bin/python3
"""NullFx.vst3 through Ardour's own VST3 scanner and a headless session.

Usage: check_ardour_scan.py BUNDLE

Copies the bundle into a fresh folder, runs ardour-vst3-scanner on it with
HOME and the cache folder inside that folder, and checks:
- the scanner exits 0, finds the plug-in and reports a stereo input and a
  stereo output bus;
- the cache file it writes names the plug-in, our vendor and two inputs and
  two outputs;
- the module's dynamic symbol table defines exactly the three VST3 entries;
- a headless Ardour session (check_nullfx_session.lua) creates NullFx and
  exports a 997 Hz sine at -12 dB from Ardour's SinGen through it, and the
  render is the sine itself, within one LSB of Ardour's dither.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time
import wave
import xml.etree.ElementTree as ET

import numpy as np

ARDOUR_LIB = "/usr/lib/ardour7"
SCANNER = os.path.join(ARDOUR_LIB, "ardour-vst3-scanner")
LUA = "/usr/bin/ardour7-lua"
HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 48000
SINE_HZ = 997.0
SINE_DB = -12.0
ENTRIES = {"GetPluginFactory", "ModuleEntry", "ModuleExit"}


def fail(message, detail=""):
    print(f"FAIL: {message}", file=sys.stderr)
    if detail:
        print(detail, file=sys.stderr)
    sys.exit(1)


def scan(bundle, tmp):
    env = dict(os.environ, HOME=tmp, XDG_CACHE_HOME=os.path.join(tmp, "cache"), LD_LIBRARY_PATH=ARDOUR_LIB)
    run = subprocess.run([SCANNER, "-f", "-v", bundle], env=env, capture_output=True, text=True, timeout=120)
    output = run.stdout + run.stderr
    if run.returncode != 0:
        fail(f"the scanner exited with {run.returncode}", output)
    if "Found Plugin: NullFx" not in output:
        fail("the scanner did not find NullFx", output)
    # Each main audio bus line is followed by its bus and channel count.
    lines = [line.split("VST3: ", 1)[-1].strip() for line in output.splitlines()]
    for direction in ("kInput", "kOutput"):
        header = f"media: kAudio dir: {direction} type: kMain n_busses: 1"
        if header not in lines:
            fail(f"no main audio {direction} bus reported", output)
        following = lines[lines.index(header) + 1]
        if following != "- bus: 0 count: 2":
            fail(f"main audio {direction} bus is not stereo: {following!r}", output)
    return output


def check_cache(tmp):
    caches = glob.glob(os.path.join(tmp, "cache", "ardour7", "vst", "*.v3i"))
    if len(caches) != 1:
        fail(f"expected one cache file, found {caches}")
    root = ET.parse(caches[0]).getroot()
    infos = root.findall("VST3Info")
    if len(infos) != 1:
        fail(f"expected one VST3Info, found {len(infos)}", ET.tostring(root, encoding="unicode"))
    info = infos[0].attrib
    expected = {"name": "NullFx", "vendor": "Vantrel", "n_inputs": "2", "n_outputs": "2"}
    for key, value in expected.items():
        if info.get(key) != value:
            fail(f"cache {key} is {info.get(key)!r}, expected {value!r}", ET.tostring(root, encoding="unicode"))


def check_exports(bundle):
    binaries = glob.glob(os.path.join(bundle, "Contents", "*-linux", "NullFx.so"))
    if len(binaries) != 1:
        fail(f"expected one module binary, found {binaries}")
    nm = subprocess.run(["nm", "-D", "--defined-only", binaries[0]], capture_output=True, text=True, check=True)
    names = {fields[-1] for fields in (line.split() for line in nm.stdout.splitlines()) if len(fields) >= 2}
    if names != ENTRIES:
        fail(f"exported symbols {sorted(names)}, expected {sorted(ENTRIES)}")


def play_through(tmp):
    env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=os.path.join(tmp, "config"),
               XDG_CACHE_HOME=os.path.join(tmp, "cache"), VST3_PATH=os.path.join(tmp, "vst3"))
    run = subprocess.run([LUA, "-X", os.path.join(HERE, "check_nullfx_session.lua"), tmp], env=env,
                         capture_output=True, text=True, timeout=120)
    output = run.stdout + run.stderr
    findings = [line.split("\t")[1:] for line in run.stdout.splitlines() if line.startswith("IW\t")]
    if ["inserted", "NullFx"] not in findings:
        fail("the session could not create NullFx", output)
    if run.returncode != 0 or ["export", "true"] not in findings or ["done"] not in findings:
        fail(f"the session did not finish (exit {run.returncode})", output)
    with wave.open(os.path.join(tmp, "through.wav")) as w:
        if w.getframerate() != RATE or w.getnchannels() != 2 or w.getsampwidth() != 2:
            fail("the render is not 16-bit stereo at 48 kHz")
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").reshape(-1, 2).astype(float)
    ideal = 10 ** (SINE_DB / 20) * 32768
    settled = data[RATE // 10:]
    t = np.arange(len(settled)) / RATE
    basis = np.stack([np.sin(2 * np.pi * SINE_HZ * t), np.cos(2 * np.pi * SINE_HZ * t), np.ones_like(t)], 1)
    for channel in range(2):
        x = settled[:, channel]
        coef, *_ = np.linalg.lstsq(basis, x, rcond=None)
        amplitude = np.hypot(coef[0], coef[1])
        residual = float(np.std(x - basis @ coef))
        if abs(amplitude - ideal) > 1 or residual > 1:
            fail(f"channel {channel}: a sine of {amplitude:.2f} LSB with {residual:.2f} LSB beside it, "
                 f"expected {ideal:.2f} LSB within 1")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    source = sys.argv[1].rstrip("/")
    with tempfile.TemporaryDirectory() as tmp:
        bundle = os.path.join(tmp, "vst3", os.path.basename(source))
        shutil.copytree(source, bundle)
        # Ardour's session trusts the scanner's cache only when it is newer
        # than the module.
        stale = time.time() - 60
        for binary in glob.glob(os.path.join(bundle, "Contents", "*-linux", "NullFx.so")):
            os.utime(binary, (stale, stale))
        scan(bundle, tmp)
        check_cache(tmp)
        check_exports(bundle)
        play_through(tmp)
    print("NullFx: found by Ardour's scanner, stereo in and out, three entries exported; "
          "created by a session and played through unchanged")
    return 0


if __name__ == "__main__":
    sys.exit(main())
