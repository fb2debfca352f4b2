"""Reads a ZQIM bundle with Python's struct alone, from the format's table
(big-endian: "ZQIM", directory offset, entry count, reserved; 20 bytes an
entry: id, data offset, data size, frame rows, frame columns), and checks it
against the art it was packed from:

- magic, count and directory inside the file; every entry's data inside the
  file, no two overlapping; entries in id order;
- each data block is the PNG file drawn for it, passes pngcheck, and opens in
  PIL at the size the manifest gives (twice that for a hires copy);
- iw_imb_pack --list prints the index's ids, sizes, rows and columns;
- ImageMagick's montage lays every picture on a contact sheet, written to
  OUT_DIR/gallery_contact_sheet.png for a person to look at.

Usage: check_bundle_file.py IMB_PACK BUNDLE MANIFEST ART_DIR OUT_DIR
"""

import io
import json
import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image

HIRES_BIT = 0x80000000
# Frames of the kinds whose count an entry may leave out.
FIXED_FRAMES = {"slider_track": 1, "slider_thumb": 4, "push_button": 4, "led": 2, "check_box": 5,
                "tree_chevron": 4, "sort_chevron": 2, "menu_check": 2}
failures = []


def fail(text):
    failures.append(text)


def read_bundle(data):
    if len(data) < 16:
        fail("shorter than its header")
        return []
    magic, directory, count, _reserved = struct.unpack_from(">4sIII", data, 0)
    if magic != b"ZQIM":
        fail(f"magic {magic!r}")
    if directory + 20 * count > len(data):
        fail(f"directory of {count} entries at {directory} passes the end ({len(data)} bytes)")
        return []
    entries = [struct.unpack_from(">5I", data, directory + 20 * i) for i in range(count)]
    spans = [(directory, directory + 20 * count, "directory"), (0, 16, "header")]
    for ident, offset, size, rows, columns in entries:
        if offset + size > len(data):
            fail(f"entry {ident:#x}: data {offset}+{size} passes the end")
        spans.append((offset, offset + size, f"entry {ident:#x}"))
    spans.sort()
    for (a0, a1, an), (b0, b1, bn) in zip(spans, spans[1:]):
        if b0 < a1:
            fail(f"{an} ({a0}..{a1}) overlaps {bn} ({b0}..{b1})")
    ids = [e[0] for e in entries]
    if ids != sorted(ids):
        fail("entries are not in id order")
    return entries


def manifest_sizes(manifest):
    sizes = {}
    for e in manifest:
        fw, fh = e["frame_size"]
        frames = e.get("frames", FIXED_FRAMES.get(e["kind"], 1))
        rows = e.get("rows")
        columns = e.get("columns")
        if rows is None and columns is None:
            rows, columns = 1, frames
        elif rows is None:
            rows = frames // columns
        elif columns is None:
            columns = frames // rows
        sizes[e["id"]] = (fw * columns, fh * rows, rows, columns, e["name"])
        if e.get("hires"):
            sizes[e["id"] | HIRES_BIT] = (2 * fw * columns, 2 * fh * rows, rows, columns, e["name"] + "@2x")
    return sizes


def check_blocks(data, entries, index, manifest, art_dir, out_dir):
    by_id = {r["id"]: r for r in index}
    want = manifest_sizes(manifest)
    if sorted(by_id) != sorted(want):
        fail("the index does not list the manifest's ids and copies")
    extracted = []
    with tempfile.TemporaryDirectory() as tmp:
        for ident, offset, size, rows, columns in entries:
            block = data[offset:offset + size]
            rec = by_id.get(ident)
            if rec is None:
                fail(f"entry {ident:#x} is not in the index")
                continue
            with open(os.path.join(art_dir, rec["file"]), "rb") as f:
                if f.read() != block:
                    fail(f'{rec["name"]}: data block is not {rec["file"]}')
            path = os.path.join(tmp, rec["file"])
            with open(path, "wb") as f:
                f.write(block)
            r = subprocess.run(["pngcheck", "-q", path], capture_output=True, text=True)
            if r.returncode != 0:
                fail(f'{rec["name"]}: pngcheck: {r.stdout.strip()} {r.stderr.strip()}')
            img = Image.open(io.BytesIO(block))
            img.load()
            w, h, mrows, mcolumns, _ = want.get(ident, (None, None, None, None, None))
            if img.format != "PNG" or img.size != (w, h):
                fail(f'{rec["name"]}: PIL opens {img.format} {img.size}, manifest means {(w, h)}')
            if (rows, columns) != (mrows, mcolumns):
                fail(f'{rec["name"]}: grid {rows} x {columns}, manifest means {mrows} x {mcolumns}')
            extracted.append((rec["name"], path))
        contact_sheet(extracted, out_dir)


def contact_sheet(extracted, out_dir):
    sheet = os.path.join(out_dir, "gallery_contact_sheet.png")
    args = ["montage", "-background", "#7A7A7A", "-fill", "white", "-pointsize", "11",
            "-font", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "-filter", "point", "-geometry", "200x200+8+8", "-tile", "8x"]
    for name, path in extracted:
        args += ["-label", name, path]
    r = subprocess.run(args + [sheet], capture_output=True, text=True)
    if r.returncode != 0 or not os.path.exists(sheet):
        fail(f"montage failed: {r.stderr.strip()}")
    else:
        print(f"contact sheet: {sheet}")


def check_listing(imb_pack, bundle, index):
    r = subprocess.run([imb_pack, "--list", bundle], capture_output=True, text=True)
    if r.returncode != 0:
        fail(f"iw_imb_pack --list failed: {r.stderr.strip()}")
        return
    listed = [tuple(int(x) for x in line.split()) for line in r.stdout.splitlines() if not line.startswith("#")]
    got = [(i, size, rows, columns) for i, _offset, size, rows, columns in listed]
    want = [(rec["id"], rec["bytes"], rec["rows"], rec["columns"]) for rec in index]
    if got != want:
        fail(f"--list prints {got[:4]}..., the index has {want[:4]}...")


def main():
    imb_pack, bundle, manifest_path, art_dir, out_dir = sys.argv[1:6]
    with open(bundle, "rb") as f:
        data = f.read()
    with open(manifest_path) as f:
        manifest = json.load(f)["entries"]
    with open(os.path.join(art_dir, "index.json")) as f:
        index = json.load(f)["entries"]
    entries = read_bundle(data)
    if len(entries) != len(index):
        fail(f"{len(entries)} entries in the bundle, {len(index)} in the index")
    check_blocks(data, entries, index, manifest, art_dir, out_dir)
    check_listing(imb_pack, bundle, index)
    for text in failures:
        print("FAIL:", text)
    print(f"{len(entries)} bundle entries checked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
