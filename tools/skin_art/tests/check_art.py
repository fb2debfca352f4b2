"""Checks the pictures make_art.py drew for a manifest, with numpy and PIL
alone: sizes and grids against the manifest, the knob pointer's angle in
every frame, the check-box and LED frames, the toggle strips, the tiling of
meter fills, the double-resolution copies, that the PNGs carry nothing but
their pixels, and that a second run draws the same pixels.

Usage: check_art.py MAKE_ART MANIFEST ART_DIR
"""

import json
import math
import os
import struct
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

HIRES_BIT = 0x80000000
# Frames of the kinds whose count an entry may leave out.
FIXED_FRAMES = {"slider_track": 1, "slider_thumb": 4, "push_button": 4, "led": 2, "check_box": 5,
                "tree_chevron": 4, "sort_chevron": 2, "menu_check": 2}
failures = []


def fail(text):
    failures.append(text)


def load(art_dir, rec):
    return Image.open(os.path.join(art_dir, rec["file"])).convert("RGBA")


def frames_of(img, rows, columns):
    """The frames of a strip, row by row, as float arrays."""
    w, h = img.size[0] // columns, img.size[1] // rows
    a = np.asarray(img).astype(np.float64)
    return [a[(k // columns) * h:(k // columns + 1) * h, (k % columns) * w:(k % columns + 1) * w]
            for k in range(rows * columns)]


def luminance(f):
    """Brightness as a viewer sees it over black: alpha-weighted luma."""
    return (0.299 * f[..., 0] + 0.587 * f[..., 1] + 0.114 * f[..., 2]) * f[..., 3] / 255.0


def pointer_angle(f):
    """Angle (0 up, clockwise) of the centroid of the brightest pixels."""
    lum = luminance(f)
    ys, xs = np.nonzero(lum >= 0.8 * lum.max())
    wgt = lum[ys, xs]
    h, w = lum.shape
    x = np.sum((xs + 0.5 - w / 2) * wgt) / wgt.sum()
    y = np.sum((ys + 0.5 - h / 2) * wgt) / wgt.sum()
    return math.degrees(math.atan2(x, -y))


def check_sizes(manifest, index, art_dir):
    by_id = {r["id"]: r for r in index}
    for e in manifest:
        rec = by_id.get(e["id"])
        if rec is None:
            fail(f'{e["name"]}: not in the index')
            continue
        fw, fh = e["frame_size"]
        frames = e.get("frames", FIXED_FRAMES.get(e["kind"], 1))
        rows = e.get("rows", frames // e["columns"] if "columns" in e else 1)
        columns = e.get("columns", frames // rows)
        want = (fw * columns, fh * rows, rows, columns)
        want += (frames,)
        got = (rec["width"], rec["height"], rec["rows"], rec["columns"], rec["frames"])
        if got != want:
            fail(f'{e["name"]}: index has {got}, manifest means {want}')
        img = Image.open(os.path.join(art_dir, rec["file"]))
        if img.size != want[:2]:
            fail(f'{e["name"]}: PNG is {img.size}, manifest means {want[:2]}')
        copy = by_id.get(e["id"] | HIRES_BIT)
        if e.get("hires", False) != (copy is not None):
            fail(f'{e["name"]}: hires flag {e.get("hires", False)} but copy present: {copy is not None}')


def check_knobs(index, art_dir):
    seen_big = False
    for rec in index:
        if rec["kind"] != "knob" or "hires_of" in rec:
            continue
        frames = frames_of(load(art_dir, rec), rec["rows"], rec["columns"])
        n = len(frames)
        for k, f in enumerate(frames):
            want = -135.0 + 270.0 * k / (n - 1)
            got = pointer_angle(f)
            if abs(got - want) > 2.0:
                fail(f'{rec["name"]} frame {k} of {n}: pointer at {got:.2f} degrees, want {want:.2f}')
        if n == 64 and rec["rows"] == 8 and rec["columns"] == 8 and rec["width"] == 384:
            seen_big = True
            a = np.asarray(load(art_dir, rec)).astype(np.float64)
            cell = a[7 * 48:8 * 48, 7 * 48:8 * 48]
            if abs(pointer_angle(cell) - 135.0) > 2.0:
                fail(f'{rec["name"]}: the cell at column 7, row 7 is not the last frame')
    if not seen_big:
        fail("no 64-frame 48 x 48 knob in an 8 x 8 grid (384 x 384) in the index")


def check_check_boxes(index, art_dir):
    for rec in index:
        if rec["kind"] != "check_box" or "hires_of" in rec:
            continue
        frames = frames_of(load(art_dir, rec), rec["rows"], rec["columns"])
        h, w = frames[0].shape[:2]
        inner = [f[round(h * 0.2):round(h * 0.8), round(w * 0.2):round(w * 0.8)] for f in frames]
        marks = [luminance(f) > 160 for f in inner]
        counts = [int(m.sum()) for m in marks]
        rows_used = [int(np.any(m, axis=1).sum()) for m in marks]
        area = inner[0].shape[0] * inner[0].shape[1]
        if counts[0] != 0 or counts[3] != 0:
            fail(f'{rec["name"]}: unticked frames show {counts[0]} and {counts[3]} mark pixels')
        for k in (1, 4):
            if counts[k] < area * 0.08 or rows_used[k] < inner[k].shape[0] * 0.5:
                fail(f'{rec["name"]} frame {k}: no tick ({counts[k]} pixels over {rows_used[k]} rows)')
        if counts[2] < area * 0.05 or rows_used[2] > inner[2].shape[0] * 0.35:
            fail(f'{rec["name"]} frame 2: not a bar ({counts[2]} pixels over {rows_used[2]} rows)')


def check_leds(index, art_dir):
    for rec in index:
        if rec["kind"] != "led" or "hires_of" in rec:
            continue
        off, on = frames_of(load(art_dir, rec), rec["rows"], rec["columns"])
        if not luminance(on).mean() > luminance(off).mean() * 1.5:
            fail(f'{rec["name"]}: frame 1 is not brighter than frame 0')


def check_toggles(index, art_dir):
    """Every pair of frames (off, on) of a strip: the lamp is lit in the
    second; a 3-frame strip's third (pressed) frame is unlit."""
    for rec in index:
        if rec["kind"] != "toggle" or "hires_of" in rec:
            continue
        frames = frames_of(load(art_dir, rec), rec["rows"], rec["columns"])
        if len(frames) not in (2, 3, 4, 6, 8):
            fail(f'{rec["name"]}: {len(frames)} frames')
            continue
        h, w = frames[0].shape[:2]
        lamp = [luminance(f[h // 3:2 * h // 3, w // 3:2 * w // 3]).mean() for f in frames]
        for k in range(0, len(frames) - 1, 2):
            if not lamp[k + 1] > lamp[k] + 40:
                fail(f'{rec["name"]}: frame {k + 1} (on) not lit against frame {k} (off)')
        if len(frames) == 3 and lamp[2] > lamp[0] + 40:
            fail(f'{rec["name"]}: the pressed frame of a 3-frame strip is lit')


def check_tiling(index, art_dir):
    """A meter fill repeated sideways: the step across the seam is no bigger
    than steps inside the picture."""
    for rec in index:
        if rec["kind"] != "meter_fill" or "hires_of" in rec:
            continue
        a = np.asarray(load(art_dir, rec)).astype(np.float64)
        inside = np.abs(np.diff(a, axis=1)).max()
        seam = np.abs(a[:, 0] - a[:, -1]).max()
        if seam > inside:
            fail(f'{rec["name"]}: step {seam} across the seam, at most {inside} inside')


def premultiplied(f):
    return np.concatenate([f[..., :3] * f[..., 3:4] / 255.0, f[..., 3:4]], axis=-1)


def check_hires(index, art_dir):
    by_id = {r["id"]: r for r in index}
    for rec in index:
        if "hires_of" not in rec:
            continue
        base = by_id.get(rec["hires_of"])
        if base is None or rec["id"] != base["id"] | HIRES_BIT:
            fail(f'{rec["name"]}: not the copy of an entry in the index')
            continue
        if (rec["width"], rec["height"]) != (2 * base["width"], 2 * base["height"]) or \
                (rec["rows"], rec["columns"]) != (base["rows"], base["columns"]):
            fail(f'{rec["name"]}: {rec["width"]} x {rec["height"]} is not twice {base["width"]} x {base["height"]}')
            continue
        big = frames_of(load(art_dir, rec), rec["rows"], rec["columns"])
        small = frames_of(load(art_dir, base), base["rows"], base["columns"])
        worst = 0.0
        for b, s in zip(big, small):
            reduced = Image.fromarray(b.astype(np.uint8), "RGBA").resize(
                (s.shape[1], s.shape[0]), Image.LANCZOS)
            d = np.abs(premultiplied(np.asarray(reduced).astype(np.float64)) - premultiplied(s))
            worst = max(worst, d.max())
        if worst > 8.0:
            fail(f'{rec["name"]}: scaled down it differs from {base["name"]} by {worst:.1f}/255')


def check_chunks(index, art_dir):
    """Nothing but the pixels: no time, text or other chunk that would make
    one run's file differ from another's for the same picture."""
    for rec in index:
        with open(os.path.join(art_dir, rec["file"]), "rb") as f:
            data = f.read()
        at, kinds = 8, set()
        while at + 8 <= len(data):
            length, kind = struct.unpack_from(">I4s", data, at)
            kinds.add(kind.decode("latin-1"))
            at += 12 + length
        extra = kinds - {"IHDR", "IDAT", "IEND"}
        if extra:
            fail(f'{rec["name"]}: chunks {sorted(extra)} besides the pixels')


def check_repeatable(make_art, manifest_path, index, art_dir):
    with tempfile.TemporaryDirectory() as tmp:
        r = subprocess.run([sys.executable, make_art, manifest_path, tmp], capture_output=True, text=True)
        if r.returncode != 0:
            fail(f"second run failed: {r.stderr}")
            return
        for rec in index:
            a = np.asarray(Image.open(os.path.join(art_dir, rec["file"])))
            b = np.asarray(Image.open(os.path.join(tmp, rec["file"])))
            if a.shape != b.shape or not np.array_equal(a, b):
                fail(f'{rec["name"]}: a second run drew other pixels')


def main():
    make_art, manifest_path, art_dir = sys.argv[1:4]
    with open(manifest_path) as f:
        manifest = json.load(f)["entries"]
    with open(os.path.join(art_dir, "index.json")) as f:
        index = json.load(f)["entries"]
    check_sizes(manifest, index, art_dir)
    check_knobs(index, art_dir)
    check_check_boxes(index, art_dir)
    check_leds(index, art_dir)
    check_toggles(index, art_dir)
    check_tiling(index, art_dir)
    check_hires(index, art_dir)
    check_chunks(index, art_dir)
    check_repeatable(make_art, manifest_path, index, art_dir)
    for text in failures:
        print("FAIL:", text)
    print(f"{len(index)} pictures checked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
