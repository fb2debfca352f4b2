"""A plucked A2 DI from sox at 48 kHz, rendered through the shipped bundle by
torsacore_render: sox's statistics of each output channel show both carrying
signal, neither clipped.

Usage: check_pluck_render.py TORSACORE_RENDER BUNDLE_DIR
"""
import os
import re
import subprocess
import sys
import tempfile


def stat(path, channel):
    run = subprocess.run(["sox", path, "-n", "remix", str(channel), "stat"], capture_output=True, text=True,
                         check=True)
    values = dict(re.findall(r"^(\w[\w ]*\w)\s*:\s*(\S+)", run.stderr, re.M))
    return float(values["Maximum amplitude"]), float(values["Minimum amplitude"]), float(values["RMS     amplitude"])


def main():
    tool, bundle = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="iw_pluck_") as tmp:
        di = os.path.join(tmp, "pluck_di.wav")
        out = os.path.join(tmp, "rendered.wav")
        subprocess.run(["sox", "-n", "-r", "48000", "-c", "2", "-b", "16", di, "synth", "3", "pluck", "A2", "vol",
                        "0.7"], check=True)
        subprocess.run([tool, "--database", os.path.join(bundle, "model_database.bin"), "--pack",
                        os.path.join(bundle, "image_pack.bin"), "--in", di, "--out", out], check=True)
        problems = []
        for channel in (1, 2):
            high, low, rms = stat(out, channel)
            print(f"channel {channel}: maximum {high}, minimum {low}, RMS {rms}")
            if rms < 0.01:
                problems.append(f"channel {channel} is silent")
            if max(high, -low) >= 1.0:
                problems.append(f"channel {channel} clips")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
