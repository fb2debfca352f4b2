#!/usr/bin/python3
"""NullFx.vst3 instantiated and played by a headless Ardour session.

Usage: check_ardour_session.py BUNDLE

Copies the bundle into a fresh VST3_PATH, scans it, and runs
check_nullfx_session.lua: a 997 Hz sine at -12 dB from Ardour's SinGen
through NullFx, exported as 16-bit stereo at 48 kHz. Python checks that the
session created the plug-in and that the render is the sine itself, within
one LSB of Ardour's dither.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import wave

import numpy as np

ARDOUR_LIB = "/usr/lib/ardour7"
SCANNER = os.path.join(ARDOUR_LIB, "ardour-vst3-scanner")
LUA = "/usr/bin/ardour7-lua"
HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 48000
SINE_HZ = 997.0
SINE_DB = -12.0


def fail(message, detail=""):
    print(f"FAIL: {message}", file=sys.stderr)
    if detail:
        print(detail, file=sys.stderr)
    sys.exit(1)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    source = sys.argv[1].rstrip("/")
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=os.path.join(tmp, "config"),
                   XDG_CACHE_HOME=os.path.join(tmp, "cache"), VST3_PATH=os.path.join(tmp, "vst3"))
        bundle = os.path.join(env["VST3_PATH"], os.path.basename(source))
        shutil.copytree(source, bundle)
        # Ardour trusts its cache only when it is newer than the module.
        stale = time.time() - 60
        binary = os.path.join(bundle, "Contents", "x86_64-linux", "NullFx.so")
        os.utime(binary, (stale, stale))
        scan = subprocess.run([SCANNER, "-f", bundle], env=dict(env, LD_LIBRARY_PATH=ARDOUR_LIB),
                              capture_output=True, text=True, timeout=60)
        if scan.returncode != 0:
            fail("the scanner failed", scan.stdout + scan.stderr)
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
    print("NullFx: created by an Ardour session and played the sine through unchanged")
    return 0


if __name__ == "__main__":
    sys.exit(main())
