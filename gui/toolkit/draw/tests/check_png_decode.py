"""Checks our PNG decoding against python3-pil on the PNG kinds ImageMagick
writes, and a bundle of them packed here with struct.

Usage: check_png_decode.py PROBE, where PROBE is the zqdraw_probe executable.
One picture is written by ImageMagick's convert as 8-bit RGBA, palette with
tRNS, grey with alpha, 16-bit RGBA and interlaced RGBA; for each, our straight
pixels must equal PIL's convert('RGBA') exactly and our has-alpha must match
whether the file carries transparency. PIL writes the same picture as the
product's art writer does (RGB and RGBA at compression level 9), and as
palette with transparency, grey, grey with alpha and one-bit files, which
our own chunk reader decodes without libpng.
"""

import os
import struct
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

CONVERT = "/usr/bin/convert"
PNGCHECK = "/usr/bin/pngcheck"

# (name, convert arguments before the output, output prefix, what pngcheck
# must report of the file, so that each kind really is what it is named)
KINDS = [
    ("rgba8", [], "PNG32:", "32-bit RGB+alpha, non-interlaced"),
    ("palette_trns", ["-colors", "200"], "PNG8:", "8-bit palette+trns"),
    ("grey_alpha", ["-colorspace", "Gray", "-define", "png:color-type=4", "-define", "png:bit-depth=8"], "",
     "16-bit grayscale+alpha"),
    ("rgba16", ["-depth", "16"], "PNG64:", "64-bit RGB+alpha"),
    ("interlaced", ["-interlace", "PNG"], "PNG32:", "32-bit RGB+alpha, interlaced"),
    ("rgb8_opaque", ["-alpha", "off"], "PNG24:", "24-bit RGB,"),
]


def source_picture(path: str) -> None:
    rng = np.random.default_rng(0x52)
    height, width = 23, 37
    rgb = rng.integers(0, 256, size=(height, width, 3), dtype=np.uint8)
    # Smooth parts too, so that every filter type turns up.
    yy, xx = np.mgrid[0:height, 0:width]
    rgb[: height // 2, :, 0] = (xx[: height // 2] * 7).astype(np.uint8)
    alpha = rng.integers(0, 256, size=(height, width), dtype=np.uint8)
    alpha[0, :] = 0
    alpha[1, :] = 255
    Image.fromarray(np.dstack([rgb, alpha]), "RGBA").save(path)


# (name, PIL mode, extra save arguments)
PIL_KINDS = [
    ("pil_rgba", "RGBA", {}),
    ("pil_rgb", "RGB", {}),
    ("pil_palette_trns", "P", {"transparency": 3}),
    ("pil_grey", "L", {}),
    ("pil_grey_alpha", "LA", {}),
    ("pil_bilevel", "1", {}),
]


def pil_picture(source: str, mode: str, path: str, extra) -> None:
    with Image.open(source) as im:
        picture = im.convert(mode) if mode != "P" else im.convert("RGB").quantize(64)
        picture.save(path, format="PNG", compress_level=9, **extra)


def has_transparency(path: str) -> bool:
    with Image.open(path) as im:
        return "A" in im.mode or "transparency" in im.info


def pil_rgba(path: str) -> np.ndarray:
    with Image.open(path) as im:
        return np.asarray(im.convert("RGBA"))


def compare(name: str, ours: np.ndarray, path: str, our_alpha: int) -> int:
    want = pil_rgba(path)
    failures = 0
    if ours.shape != want.shape:
        print(f"{name}: size {ours.shape} against PIL's {want.shape}: MISMATCH")
        return 1
    diff = np.argwhere(np.any(ours != want, axis=2))
    if len(diff):
        y, x = diff[0]
        print(f"{name}: {len(diff)} pixels differ, first at ({x},{y}): ours {ours[y, x]}, PIL {want[y, x]}")
        failures += 1
    expected_alpha = has_transparency(path)
    if bool(our_alpha) != expected_alpha:
        print(f"{name}: has-alpha {our_alpha}, file transparency {expected_alpha}: MISMATCH")
        failures += 1
    if not failures:
        print(f"{name}: {want.shape[1]}x{want.shape[0]} equal, has-alpha {our_alpha}: ok")
    return failures


def decode(probe: str, png: str, out: str):
    r = subprocess.run([probe, "decode", png, out], capture_output=True, text=True, check=False)
    if r.returncode != 0:
        return None, f"probe failed ({r.returncode}): {r.stdout.strip()} {r.stderr.strip()}"
    w, h, alpha = (int(v) for v in r.stdout.split())
    with open(out, "rb") as f:
        pixels = np.frombuffer(f.read(), dtype=np.uint8).reshape(h, w, 4)
    return (pixels, alpha), None


def pack_bundle(path: str, blobs) -> None:
    # Big-endian throughout: magic, directory offset, count, reserved; 20
    # bytes an entry after the data.
    data = b""
    entries = []
    offset = 16
    for image_id, blob, rows, columns in blobs:
        entries.append(struct.pack(">IIIII", image_id, offset, len(blob), rows, columns))
        data += blob
        offset += len(blob)
    header = b"ZQIM" + struct.pack(">III", offset, len(entries), 0)
    with open(path, "wb") as f:
        f.write(header + data + b"".join(entries))


def main() -> int:
    probe = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "source.png")
        source_picture(source)
        files = []
        for name, args, prefix, kind in KINDS:
            path = os.path.join(folder, f"{name}.png")
            subprocess.run([CONVERT, source, *args, prefix + path], check=True)
            files.append((name, path))
            report = subprocess.run([PNGCHECK, path], capture_output=True, text=True, check=False).stdout
            if kind not in report:
                print(f"{name}: convert wrote {report.strip()!r}, not {kind!r}: MISMATCH")
                failures += 1
            got, error = decode(probe, path, os.path.join(folder, f"{name}.rgba"))
            if error:
                print(f"{name}: {error}")
                failures += 1
                continue
            failures += compare(name, got[0], path, got[1])
        for name, mode, extra in PIL_KINDS:
            path = os.path.join(folder, f"{name}.png")
            pil_picture(source, mode, path, extra)
            files.append((name, path))
            got, error = decode(probe, path, os.path.join(folder, f"{name}.rgba"))
            if error:
                print(f"{name}: {error}")
                failures += 1
                continue
            failures += compare(name, got[0], path, got[1])

        bundle = os.path.join(folder, "pictures.imb")
        blobs = []
        for i, (name, path) in enumerate(files):
            with open(path, "rb") as f:
                blobs.append((100 + i, f.read(), i % 3, 0))
        pack_bundle(bundle, blobs)
        prefix = os.path.join(folder, "bundle")
        ids = [str(b[0]) for b in blobs] + ["99"]
        r = subprocess.run([probe, "bundle", bundle, prefix, *ids], capture_output=True, text=True, check=False)
        if r.returncode != 0:
            print(f"bundle: probe failed ({r.returncode}): {r.stderr.strip()}")
            return 1
        lines = r.stdout.split("\n")
        for (name, path), (image_id, _, rows, _), line in zip(files, blobs, lines):
            fields = line.split()
            if len(fields) != 6:
                print(f"bundle {image_id} ({name}): {line!r}: MISMATCH")
                failures += 1
                continue
            w, h, got_rows, got_columns, alpha = (int(v) for v in fields[1:])
            if got_rows != max(rows, 1) or got_columns != 1:
                print(f"bundle {image_id}: grid {got_rows}x{got_columns}, expected {max(rows, 1)}x1: MISMATCH")
                failures += 1
            with open(f"{prefix}-{image_id}.rgba", "rb") as f:
                pixels = np.frombuffer(f.read(), dtype=np.uint8).reshape(h, w, 4)
            failures += compare(f"bundle {image_id} ({name})", pixels, path, alpha)
        if lines[len(files)].strip() != "99 null":
            print(f"bundle: unregistered id gave {lines[len(files)]!r}: MISMATCH")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
