"""A 1 kHz sine made by sox, rendered through the starter bundle's empty flow
(every slot passes the signal on), comes back as the input delayed by the
engine's 16-sample block, with the input's last samples after it; with
--align it comes back as the input itself."""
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


def render(tool, bundle, source, out, *extra):
    subprocess.run([tool, "--database", os.path.join(bundle, "model_database.bin"), "--pack",
                    os.path.join(bundle, "image_pack.bin"), "--in", source, "--out", out, "--block", "100", *extra],
                   check=True, stdout=subprocess.DEVNULL)
    return np.fromfile(out, dtype="<f4").astype(np.float64)


def compare(name, rendered, expected):
    if len(rendered) != len(expected):
        print(f"{name}: {len(rendered)} samples out, {len(expected)} expected")
        return False
    error = np.max(np.abs(rendered - expected))
    print(f"{name}: {len(rendered)} samples, largest difference: {error:.3g}")
    return error < 1e-6


def main():
    tool, bundle = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        sine = os.path.join(tmp, "sine.wav")
        subprocess.run(["sox", "-n", "-r", "48000", "-c", "1", "-b", "16", sine, "synth", "0.25", "sine", "1000",
                        "vol", "0.5"], check=True)
        frames, width, channels = read_wav(sine)
        assert width == 2 and channels == 1
        source = np.frombuffer(frames, dtype="<i2").astype(np.float64) / 32768.0
        # The sine ends mid-cycle, so a lost tail would show.
        assert np.max(np.abs(source[-DELAY:])) > 0.1
        delayed = render(tool, bundle, sine, os.path.join(tmp, "out.raw"))
        aligned = render(tool, bundle, sine, os.path.join(tmp, "aligned.raw"), "--align")
    ok = compare("input delayed by the latency", delayed, np.concatenate([np.zeros(DELAY), source]))
    ok = compare("aligned with --align", aligned, source) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
