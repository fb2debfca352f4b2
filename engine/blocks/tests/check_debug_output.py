#!/usr/bin/python3
"""Runs the block tests' debug-tap case in a fresh folder and reads back the
file the tap wrote with nothing but struct and math: the record headers, the
ramp's exact samples, and the sine tone against math.sin over one period."""

import math
import os
import struct
import subprocess
import sys
import tempfile

FILE_NAME = "QvSPB_DebugOutput.bin"
TEST = "HostTest.DebugOutputTapWritesSineAndRampRecords"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([binary, "--gtest_filter=" + TEST], cwd=folder,
                             capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            fail("test binary failed:\n" + run.stdout + run.stderr)
        if ("Opened DSP debug output stream: %s\n" % FILE_NAME) not in run.stdout:
            fail("the open message is missing from standard output")
        with open(os.path.join(folder, FILE_NAME), "rb") as f:
            data = f.read()

    records = []
    pos = 0
    while pos < len(data):
        if len(data) - pos < 16:
            fail("trailing %d bytes" % (len(data) - pos))
        count, stream, zero, instance = struct.unpack_from("<HHIQ", data, pos)
        pos += 16
        if zero != 0:
            fail("header bytes 4-7 are not zero")
        if len(data) - pos < 4 * count:
            fail("record cut short")
        samples = struct.unpack_from("<%df" % count, data, pos)
        pos += 4 * count
        records.append((count, stream, instance, samples))

    sine = [r for r in records if r[1] == 7]
    ramp = [r for r in records if r[1] == 3]
    if len(sine) != 30 or len(ramp) != 25 or len(records) != 55:
        fail("record counts %d sine, %d ramp, %d all" % (len(sine), len(ramp), len(records)))
    if any(r[0] != 16 for r in records):
        fail("a record does not hold 16 samples")
    ids = {r[1]: r[2] for r in records}
    if len({r[2] for r in sine}) != 1 or len({r[2] for r in ramp}) != 1:
        fail("a block's instance id changes between its records")
    if ids[7] == ids[3] or ids[7] == 0 or ids[3] == 0:
        fail("instance ids are not distinct and non-zero")

    # Records interleave in process order: sine then ramp, the ramp missing
    # while it was switched off (blocks 10 to 14).
    order = [r[1] for r in records]
    expected_order = []
    for b in range(30):
        expected_order.append(7)
        if not 10 <= b < 15:
            expected_order.append(3)
    if order != expected_order:
        fail("records are out of order")

    ramp_blocks = [b for b in range(30) if not 10 <= b < 15]
    for rec, b in zip(ramp, ramp_blocks):
        for i, v in enumerate(rec[3]):
            want = (b * 16 + i) / 256.0 - 1.0
            if v != want:
                fail("ramp sample %d of block %d is %r, not %r" % (i, b, v, want))

    worst = 0.0
    for b, rec in enumerate(sine):
        for i, v in enumerate(rec[3]):
            n = b * 16 + i
            worst = max(worst, abs(v - math.sin(2.0 * math.pi * 100.0 * n / 48000.0)))
    if worst > 0.0021:
        fail("sine tone is %.6f away from math.sin" % worst)
    print("ok: 55 records, sine within %.6f of math.sin" % worst)


if __name__ == "__main__":
    main()
