#!/usr/bin/python3
"""The product's picture bundle holds every picture the product's code and
panels ask for by id, each with the frame count they rely on, and every
entry is a PNG that pngcheck passes.

    check_product_bundle.py BUNDLE

The bundle is read with the ZQIM reader of the packer's own check (struct
alone, from the format's table)."""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../tools/image_bundle/tests"))
import check_bundle_file as zqim  # noqa: E402

FOURCC_THRB = int.from_bytes(b"thrb", "big")
# id: frames (None: any count of two or more)
EXPECTED = {39: 1, 40: 1, 53: 1, 45: 6, 46: 7, 47: 6, 54: 2, 60: 1, 64: 1, 70: 1, 71: 1, 145: 1, 146: 1,
            641: 20, 642: 20, 657: 45, 740: 32, FOURCC_THRB: None}
EXPECTED.update({i: 1 for i in range(601, 625)})
EXPECTED.update({i: 1 for i in range(643, 657)})

with open(sys.argv[1], "rb") as f:
    data = f.read()
entries = zqim.read_bundle(data)
faults = list(zqim.failures)
found = {e[0]: e for e in entries}
for ident, frames in sorted(EXPECTED.items()):
    if ident not in found:
        faults.append(f"picture {ident} is missing")
        continue
    _, offset, size, rows, columns = found[ident]
    have = rows * columns
    if (frames is None and have < 2) or (frames is not None and have != frames):
        faults.append(f"picture {ident}: {have} frames ({rows} x {columns}), expected {frames or 'two or more'}")
with tempfile.TemporaryDirectory(prefix="product-imb-") as folder:
    for ident, offset, size, _rows, _columns in entries:
        path = os.path.join(folder, f"{ident:08x}.png")
        with open(path, "wb") as out:
            out.write(data[offset:offset + size])
        check = subprocess.run(["pngcheck", "-q", path], capture_output=True, text=True)
        if check.returncode != 0:
            faults.append(f"picture {ident}: pngcheck: {check.stdout.strip() or check.stderr.strip()}")
for fault in faults:
    print(fault)
if faults:
    sys.exit(1)
print(f"{len(entries)} pictures, the {len(EXPECTED)} asked for with their frames, every one a sound PNG")
