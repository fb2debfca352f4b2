"""A 1 kHz sine made by sox, rendered through the starter bundle's empty flow
(every slot passes the signal on), comes back as the input delayed by the
engine's 16-sample block."""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

DELAY = 16


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getframerate() == 48000, w.getframerate()
        frames = w.readframes(w.getnframes())
        width = w.getsampwidth()
        channels = w.getnchannels()
    return frames, width, channels


def main():
    render, bundle = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        sine = os.path.join(tmp, "sine.wav")
        out = os.path.join(tmp, "out.raw")
        subprocess.run(["sox", "-n", "-r", "48000", "-c", "1", "-b", "16", sine, "synth", "0.25", "sine", "1000",
                        "vol", "0.5"], check=True)
        subprocess.run([render, "--database", os.path.join(bundle, "model_database.bin"), "--pack",
                        os.path.join(bundle, "image_pack.bin"), "--in", sine, "--out", out, "--block", "100"],
                       check=True)
        frames, width, channels = read_wav(sine)
        assert width == 2 and channels == 1
        source = np.frombuffer(frames, dtype="<i2").astype(np.float64) / 32768.0
        rendered = np.fromfile(out, dtype="<f4").astype(np.float64)
    if len(rendered) != len(source):
        print(f"{len(rendered)} samples out for {len(source)} in")
        return 1
    expected = np.concatenate([np.zeros(DELAY), source[:-DELAY]])
    error = np.max(np.abs(rendered - expected))
    print(f"{len(source)} samples, largest difference from the input delayed by {DELAY}: {error:.3g}")
    return 0 if error < 1e-6 else 1


if __name__ == "__main__":
    sys.exit(main())
