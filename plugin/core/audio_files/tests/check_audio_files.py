#!/usr/bin/python3
"""Cross-checks our WAV and AIFF reader and writer against tools nobody here
wrote. Fixtures are made at run time: by sox (PCM 8, 16 and 24 bits, float,
stereo, AIFF 16 and 32 bits) and, for a WAV with an odd, padded "LIST" chunk
before "data" (sox writes none), with python's struct. Our reading of each
must give the samples python's wave and aifc (or, where they cannot read the
format, sox's own conversion) decode. Files we write must be read by sox --i
and by wave and aifc with equal samples and rate.

Usage: check_audio_files.py PROBE
"""

import json
import os
import struct
import subprocess
import sys
import tempfile
import warnings
import wave

import numpy as np

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)  # aifc goes in python 3.13
    import aifc

PROBE = sys.argv[1]
FAILURES = []
CHECKS = [0]


def check(ok, what):
    CHECKS[0] += 1
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


def probe_read(kind, path, raw, deferred=False):
    args = [PROBE, "read-" + kind, path, raw] + (["deferred"] if deferred else [])
    info = json.loads(subprocess.run(args, check=True, capture_output=True, text=True).stdout)
    with open(raw, "rb") as f:
        return info, f.read()


def our_ints(data, bits, signed=True):
    """Our little-endian sample words as integers."""
    if bits == 8:
        return np.frombuffer(data, np.int8 if signed else np.uint8).astype(np.int64)
    if bits == 24:
        b = np.frombuffer(data, np.uint8).reshape(-1, 3).astype(np.int64)
        v = b[:, 0] | b[:, 1] << 8 | b[:, 2] << 16
        return np.where(v >= 1 << 23, v - (1 << 24), v)
    return np.frombuffer(data, {16: "<i2", 32: "<i4"}[bits]).astype(np.int64)


def wave_ints(path):
    with wave.open(path) as w:
        width, frames = w.getsampwidth(), w.readframes(w.getnframes())
        params = (w.getnchannels(), w.getframerate(), width * 8)
    return params, our_ints(frames, width * 8, signed=width != 1)


def aifc_ints(path):
    with aifc.open(path) as a:
        width, frames = a.getsampwidth(), a.readframes(a.getnframes())
        params = (a.getnchannels(), a.getframerate(), width * 8)
    kind = {1: ">i1", 2: ">i2", 4: ">i4"}[width]
    return params, np.frombuffer(frames, kind).astype(np.int64)


def sox_floats(path):
    out = subprocess.run(["sox", path, "-t", "f32", "-"], check=True, capture_output=True).stdout
    return np.frombuffer(out, "<f4")


def sox_info(path, flag):
    return subprocess.run(["sox", "--i", flag, path], check=True, capture_output=True, text=True).stdout.strip()


def odd_list_wav(path, samples):
    """A 16-bit mono WAV with a LIST/INFO chunk of odd size, padded, before
    its data, as the format asks."""
    name = b"Odd list\0"  # 9 bytes: the LIST body is 4 + 8 + 9 = 21
    info = b"INFO" + b"INAM" + struct.pack("<I", len(name)) + name
    fmt = struct.pack("<HHIIHH", 1, 1, 32000, 64000, 2, 16)
    data = samples.astype("<i2").tobytes()
    body = (b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt +
            b"LIST" + struct.pack("<I", len(info)) + info + b"\0" +
            b"data" + struct.pack("<I", len(data)) + data)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def main():
    rng = np.random.default_rng(37)
    with tempfile.TemporaryDirectory() as tmp:
        def at(name):
            return os.path.join(tmp, name)

        synth = ["synth", "0.05", "sine", "440", "sine", "1250"]
        fixtures = [
            # name, sox output options, reader, bits, sample format
            ("pcm16.wav", ["-r", "48000", "-c", "2", "-b", "16"], "wav", 16, 1),
            ("pcm24.wav", ["-r", "44100", "-c", "2", "-b", "24"], "wav", 24, 1),
            ("pcm8.wav", ["-r", "22050", "-c", "1", "-b", "8", "-e", "unsigned"], "wav", 8, 2),
            ("float.wav", ["-r", "48000", "-c", "2", "-b", "32", "-e", "floating-point"], "wav", 32, 3),
            ("aiff16.aiff", ["-r", "44100", "-c", "2", "-b", "16"], "aiff", 16, 1),
            ("aiff32.aiff", ["-r", "96000", "-c", "1", "-b", "32"], "aiff", 32, 1),
        ]
        for name, options, kind, bits, sample_format in fixtures:
            path = at(name)
            channels = int(options[options.index("-c") + 1])
            rate = int(options[options.index("-r") + 1])
            subprocess.run(["sox", "-V1", "-n"] + options + [path] + synth[:3] + synth[3:channels * 2 + 1], check=True)
            for deferred in (False, True):
                info, data = probe_read(kind, path, at(name + ".raw"), deferred)
                label = f"{name}{' deferred' if deferred else ''}"
                check(info["result"] == 0, f"{label}: read result {info['result']}")
                check((info["channels"], info["rate"], info["bits"], info["format"]) ==
                      (channels, rate, bits, sample_format), f"{label}: format {info}")
                check(info["loaded"] == info["size"] and info["size"] > 0, f"{label}: {info['loaded']} bytes loaded")
                if sample_format == 3:
                    ours = np.frombuffer(data, "<f4")
                    reference = sox_floats(path)
                    check(ours.shape == reference.shape and np.array_equal(ours, reference),
                          f"{label}: float samples differ from sox's")
                elif bits == 24:
                    # wave before 3.12 cannot read the extensible header sox
                    # writes for 24 bits; sox's own floats are the reference.
                    ours = our_ints(data, 24) / float(1 << 23)
                    reference = sox_floats(path).astype(np.float64)
                    check(ours.shape == reference.shape and np.max(np.abs(ours - reference)) < 1e-6,
                          f"{label}: 24-bit samples differ from sox's")
                elif kind == "wav":
                    params, reference = wave_ints(path)
                    check(params == (channels, rate, bits), f"{label}: wave reads {params}")
                    ours = our_ints(data, bits, signed=bits != 8)
                    check(np.array_equal(ours, reference), f"{label}: samples differ from wave's")
                else:
                    params, reference = aifc_ints(path)
                    check(params == (channels, rate, bits), f"{label}: aifc reads {params}")
                    check(np.array_equal(our_ints(data, bits), reference), f"{label}: samples differ from aifc's")

        # An odd LIST chunk with its pad before "data".
        samples = rng.integers(-32768, 32767, 301)
        odd = at("odd_list.wav")
        odd_list_wav(odd, samples)
        info, data = probe_read("wav", odd, at("odd_list.raw"))
        check(info["result"] == 0 and info["name"] == "Odd list", f"odd list: {info}")
        params, reference = wave_ints(odd)
        check(params == (1, 32000, 16) and np.array_equal(reference, samples), "odd list: wave reads otherwise")
        check(np.array_equal(our_ints(data, 16), reference), "odd list: samples differ from wave's")

        # Files we write, read by sox --i, wave and aifc.
        writes = [
            # kind, channels, rate, bits, frames, name
            ("wav", 2, 48000, 16, 480, "Stereo cab"),
            ("wav", 1, 44100, 24, 333, "Odd 24"),
            ("wav", 1, 8000, 8, 101, ""),
            ("aiff", 2, 96000, 16, 250, "Room"),
            ("aiff", 1, 48000, 32, 123, "Odd name"),
        ]
        for kind, channels, rate, bits, frames, name in writes:
            label = f"written {kind} {channels}x{bits} {rate}"
            count = channels * frames
            if bits == 8:
                values = rng.integers(0, 256, count)
                raw = values.astype(np.uint8).tobytes()
            elif bits == 24:
                values = rng.integers(-(1 << 23), 1 << 23, count)
                raw = b"".join(int(v & 0xFFFFFF).to_bytes(3, "little") for v in values)
            else:
                values = rng.integers(-(1 << (bits - 1)), 1 << (bits - 1), count)
                raw = values.astype({16: "<i2", 32: "<i4"}[bits]).tobytes()
            raw_path, out = at("in.raw"), at("out." + kind)
            with open(raw_path, "wb") as f:
                f.write(raw)
            args = [PROBE, "write-" + kind, raw_path, out, str(channels), str(rate), str(bits)] + ([name] if name else [])
            subprocess.run(args, check=True)
            check(sox_info(out, "-r") == str(rate), f"{label}: sox rate {sox_info(out, '-r')}")
            check(sox_info(out, "-c") == str(channels), f"{label}: sox channels")
            check(sox_info(out, "-b") == str(bits), f"{label}: sox bits {sox_info(out, '-b')}")
            check(sox_info(out, "-s") == str(frames), f"{label}: sox frames {sox_info(out, '-s')}")
            params, reference = wave_ints(out) if kind == "wav" else aifc_ints(out)
            check(params == (channels, rate, bits), f"{label}: python reads {params}")
            check(np.array_equal(reference, values), f"{label}: python's samples differ")
            info, back = probe_read(kind, out, at("back.raw"))
            check(info["result"] == 0 and back == raw and info["name"] == (name or "probe default"),
                  f"{label}: reads back as {info}")

    if FAILURES:
        print(f"{len(FAILURES)} failure(s)")
        return 1
    print(f"all {CHECKS[0]} audio file checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
