"""The float WAV the render tool writes is read without a warning by sox and
by a reader written here from the WAV format with python's struct module: an
18-byte format chunk of format 3 with a zero extension size, a fact chunk
with the frame count, and samples that are the ones sox decodes."""
import os
import struct
import subprocess
import sys
import tempfile

import numpy as np

FRAMES = 4800
DELAY = 16


def read_float_wav(path):
    data = open(path, "rb").read()
    riff, size, wave = struct.unpack_from("<4sI4s", data, 0)
    assert riff == b"RIFF" and wave == b"WAVE", (riff, wave)
    assert size == len(data) - 8, f"RIFF size {size} for a {len(data)}-byte file"
    chunks, at = {}, 12
    order = []
    while at + 8 <= len(data):
        tag, length = struct.unpack_from("<4sI", data, at)
        chunks[tag] = data[at + 8:at + 8 + length]
        order.append(tag)
        at += 8 + length + (length & 1)
    assert at == len(data), f"chunks end at {at} of {len(data)}"
    assert order == [b"fmt ", b"fact", b"data"], order
    fmt = chunks[b"fmt "]
    assert len(fmt) == 18, f"fmt chunk of {len(fmt)} bytes"
    tag, channels, rate, byte_rate, align, bits, extension = struct.unpack("<HHIIHHH", fmt)
    assert (tag, bits, extension) == (3, 32, 0), (tag, bits, extension)
    assert align == 4 * channels and byte_rate == rate * align, (align, byte_rate)
    body = chunks[b"data"]
    frames = len(body) // align
    assert len(body) == frames * align
    (fact_frames,) = struct.unpack("<I", chunks[b"fact"])
    assert fact_frames == frames, f"fact says {fact_frames} frames, data holds {frames}"
    samples = np.array(struct.unpack(f"<{frames * channels}f", body), dtype=np.float64)
    return rate, samples.reshape(frames, channels)


def main():
    tool, bundle = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "in.wav")
        out = os.path.join(tmp, "out.wav")
        decoded = os.path.join(tmp, "out.f32")
        subprocess.run(["sox", "-n", "-r", "48000", "-c", "2", "-b", "16", source, "synth", f"{FRAMES}s", "sine", "440",
                        "sine", "660", "vol", "0.5"], check=True)
        subprocess.run([tool, "--database", os.path.join(bundle, "model_database.bin"), "--pack",
                        os.path.join(bundle, "image_pack.bin"), "--in", source, "--out", out], check=True,
                       stdout=subprocess.DEVNULL)
        info = subprocess.run(["sox", "--i", out], capture_output=True, text=True)
        if info.returncode != 0 or info.stderr.strip():
            print(f"sox --i: status {info.returncode}, stderr: {info.stderr.strip()}")
            return 1
        print(info.stdout.strip())
        # sox's own decoding, with its warnings made errors.
        run = subprocess.run(["sox", "-V2", out, "-t", "f32", decoded], capture_output=True, text=True)
        if run.returncode != 0 or run.stderr.strip():
            print(f"sox decode: status {run.returncode}, stderr: {run.stderr.strip()}")
            return 1
        rate, samples = read_float_wav(out)
        by_sox = np.fromfile(decoded, dtype="<f4").astype(np.float64).reshape(-1, 2)
        raw = subprocess.run(["sox", source, "-t", "s16", "-"], capture_output=True, check=True).stdout
        left_in = np.frombuffer(raw, dtype="<i2").reshape(-1, 2)[:, 0] / 32768.0
    assert rate == 48000, rate
    if samples.shape != (FRAMES + DELAY, 2):
        print(f"{samples.shape} samples, expected {(FRAMES + DELAY, 2)}")
        return 1
    if not np.array_equal(samples, by_sox):
        print(f"struct and sox disagree: largest difference {np.max(np.abs(samples - by_sox)):.3g}")
        return 1
    left = np.max(np.abs(samples[DELAY:, 0] - left_in))
    print(f"{FRAMES + DELAY} frames in 2 channels, read alike by struct and sox; "
          f"left channel against the input delayed by {DELAY}: {left:.3g}")
    return 0 if left < 1e-6 else 1


if __name__ == "__main__":
    sys.exit(main())
