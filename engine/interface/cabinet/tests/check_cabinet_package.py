#!/usr/bin/python3
"""Reads a cabinet package that the bundle builder wrote, with python's
struct module from the documented layout, and checks the synthetic responses
against what their recipe promises: below full scale, time-reversed storage
with the sound arriving d / 343 s late, band-limited, darker away from the
centre and off axis.

Usage: check_cabinet_package.py BUILDER PROBE
"""

import os
import struct
import subprocess
import sys
import tempfile

import numpy as np

TAPS = 2048
RESPONSES = 1680
GRID_BYTES = RESPONSES * TAPS * 4
DISTANCES = {3: [0.0, 0.9, 1.8, 2.8, 3.8, 4.7, 5.7], 10: [0.0, 0.6, 1.3, 2.4, 3.5, 4.6, 5.7]}


def read_package(data):
    assert data[:9] == b"`cabpkg@\0", data[:9]
    count, area = struct.unpack_from("<II", data, 12)
    offsets = struct.unpack_from(f"<{count}I", data, 20)
    entries, end = [], 0
    for offset in offsets:
        start = area + offset
        key = data[start + 12:start + 52].split(b"\0")[0].decode("ascii")
        (d,) = struct.unpack_from("<I", data, start + 52)
        grid = np.frombuffer(data, dtype="<f4", count=RESPONSES * TAPS, offset=start + d).reshape(RESPONSES, TAPS)
        entries.append((key, grid))
        end = max(end, start + d + GRID_BYTES)
    assert end == len(data), (end, len(data))
    return entries


def centroid(responses):
    spectrum = np.abs(np.fft.rfft(responses[:, ::-1], axis=1)) ** 2
    freqs = np.fft.rfftfreq(TAPS, 1 / 48000)
    return float(np.mean(spectrum @ freqs / spectrum.sum(axis=1)))


def main():
    builder, probe = sys.argv[1], sys.argv[2]
    keys = subprocess.run([probe, "keys"], capture_output=True, text=True, check=True).stdout.split()
    ok = True
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "cabinets.pkg")
        bad = subprocess.run([builder, "--cabinets", out, "4x12_no_such_cabinet"], capture_output=True, text=True)
        if bad.returncode == 0 or os.path.exists(out):
            print("an unknown key was written")
            ok = False
        subprocess.run([builder, "--cabinets", out, keys[3], keys[10]], check=True)
        with open(out, "rb") as f:
            entries = read_package(f.read())

    if [k for k, _ in entries] != [keys[3], keys[10]]:
        print(f"keys {[k for k, _ in entries]}")
        ok = False
    for (key, grid), cab in zip(entries, (3, 10)):
        peaks = np.max(np.abs(grid), axis=1)
        if not (np.all(np.isfinite(grid)) and peaks.min() > 0.02 and peaks.max() < 1.0):
            print(f"{key}: peaks from {peaks.min()} to {peaks.max()}")
            ok = False
        taps = grid[:, ::-1].astype(np.float64)  # back into time order
        for r in range(RESPONSES):
            # The sound arrives d / 343 s late; before it only the faint
            # ringing of a fractional delay.
            arrival = DISTANCES[cab][r // 24 % 7] * 48000 / 343
            early = np.sum(taps[r, :max(int(arrival) - 8, 0)] ** 2)
            if early > 1e-6 * np.sum(taps[r] ** 2) or np.argmax(np.abs(taps[r])) < arrival - 1:
                print(f"{key}: response {r} does not start {arrival:.1f} samples late")
                ok = False
                break
        spectrum = np.abs(np.fft.rfft(taps, axis=1)) ** 2
        high = spectrum[:, np.fft.rfftfreq(TAPS, 1 / 48000) > 12000].sum(axis=1) / spectrum.sum(axis=1)
        if high.max() > 1e-3:
            print(f"{key}: up to {high.max():.3g} of the energy above 12 kHz")
            ok = False
        r = np.arange(RESPONSES)
        position, angle = r // 2 % 12, r % 2
        centre, edge = centroid(grid[(position == 0) & (angle == 0)]), centroid(grid[(position == 11) & (angle == 0)])
        on, off = centroid(grid[angle == 0]), centroid(grid[angle == 1])
        print(f"{key}: centroid centre {centre:.0f} Hz, edge {edge:.0f} Hz; on axis {on:.0f} Hz, off {off:.0f} Hz; "
              f"energy above 12 kHz at most {high.max():.2g}")
        if not (edge < centre and off < on):
            print(f"{key}: not darker away from the centre and off axis")
            ok = False
    print("ok" if ok else "MISMATCH")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
