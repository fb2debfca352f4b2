#!/usr/bin/python3
"""Writes small WAV and AIFF files into the folder given, as seeds for the
audio-file fuzz targets: PCM 8, 16, 24 and 32 bits, float, the extensible
header, a named LIST/INFO with an odd body and its pad, and AIFF files of
8, 16 and 32 bits with a NAME.

Usage: audio_seeds.py FOLDER
"""

import os
import struct
import sys


def chunk(cid, body, pad=True):
    return cid + struct.pack("<I", len(body)) + body + (b"\0" if pad and len(body) % 2 else b"")


def chunk_be(cid, body):
    return cid + struct.pack(">I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def wav(tag, channels, rate, bits, frames, extensible=None, name=None):
    fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * channels * bits // 8, channels * bits // 8, bits)
    if extensible is not None:
        fmt += struct.pack("<HHII", 22, bits, 3, extensible) + bytes.fromhex("000010008000 00aa00389b71".replace(" ", ""))
    data = bytes((i * 37) & 0xFF for i in range(frames * channels * bits // 8))
    body = b"WAVE" + chunk(b"fmt ", fmt)
    if name is not None:
        body += chunk(b"LIST", b"INFO" + chunk(b"INAM", name, pad=False))
    body += chunk(b"data", data)
    return chunk(b"RIFF", body)


def aiff(channels, bits, frames, name=None):
    rate = bytes.fromhex("400EAC44000000000000")
    comm = struct.pack(">hIh", channels, frames, bits) + rate
    data = bytes((i * 53) & 0xFF for i in range(frames * channels * bits // 8))
    body = b"AIFF" + chunk_be(b"COMM", comm)
    if name is not None:
        body += chunk_be(b"NAME", name)
    body += chunk_be(b"SSND", struct.pack(">II", 0, 0) + data)
    return b"FORM" + struct.pack(">I", len(body)) + body


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    seeds = {
        "pcm8.wav": wav(1, 1, 8000, 8, 7),
        "pcm16.wav": wav(1, 2, 44100, 16, 5, name=b"Room\0"),
        "pcm24.wav": wav(1, 2, 48000, 24, 3),
        "float.wav": wav(3, 1, 48000, 32, 4),
        "ext24.wav": wav(0xFFFE, 2, 48000, 24, 3, extensible=1),
        "extfloat.wav": wav(0xFFFE, 1, 96000, 32, 3, extensible=3),
        "aiff8.aiff": aiff(1, 8, 5, name=b"Odd"),
        "aiff16.aiff": aiff(2, 16, 4),
        "aiff32.aiff": aiff(1, 32, 3, name=b"Hall"),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
