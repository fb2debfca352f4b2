"""Backing layers presented into a window, against PIL and numpy.

Usage: check_layer_present.py PROBE composite|offset

composite: an opaque root layer and an overlay layer at opacity N whose
content has straight alpha. The window must equal PIL's
Image.alpha_composite of the root layer's pixels and the overlay's pixels
with their alpha scaled by N / 255, within 2 per channel.

offset: a layer presented half a pixel to the right. Inside the presented
rectangle every window pixel must be numpy's average of the two
horizontally neighbouring layer pixels it straddles, within 2 per channel;
outside it the window stays transparent.
"""
import pathlib
import subprocess
import sys
import tempfile

import numpy
from PIL import Image

TOLERANCE = 2


def run(probe, command, folder):
    out = subprocess.run([probe, command, folder], check=True, capture_output=True, text=True).stdout
    return {line.split()[0]: [int(v) for v in line.split()[1:]] for line in out.splitlines()}


def load(folder, name):
    return Image.open(pathlib.Path(folder) / name).convert("RGBA")


def check_composite(probe, folder):
    values = run(probe, "composite", folder)
    opacity = values["opacity"][0]
    root = load(folder, "root.png")
    overlay = numpy.asarray(load(folder, "overlay.png")).astype(numpy.float64)
    window = numpy.asarray(load(folder, "composite.png")).astype(int)

    if numpy.asarray(root)[..., 3].min() != 255:
        sys.exit("the root layer is not opaque")
    alpha = overlay[..., 3]
    if not ((alpha == 0).any() and ((alpha > 0) & (alpha < 255)).any()):
        sys.exit("the overlay has no transparent and no partly transparent pixels to check")

    overlay[..., 3] = numpy.round(alpha * opacity / 255.0)
    scaled = Image.fromarray(overlay.astype(numpy.uint8), "RGBA")
    expected = numpy.asarray(Image.alpha_composite(root, scaled)).astype(int)
    worst = numpy.abs(window - expected).max()
    print(f"composite: largest difference {worst}")
    if worst > TOLERANCE:
        y, x = numpy.unravel_index(numpy.abs(window - expected).max(axis=2).argmax(), window.shape[:2])
        sys.exit(f"composite differs by {worst} at ({x}, {y}): {window[y, x]} against {expected[y, x]}")


def check_offset(probe, folder):
    values = run(probe, "offset", folder)
    px, py = values["position"]
    left, top, right, bottom = values["presented"]
    source = numpy.asarray(load(folder, "source.png")).astype(numpy.float64)
    window = numpy.asarray(load(folder, "shifted.png")).astype(int)
    height, width = source.shape[:2]
    if (left, top, right, bottom) != (px + 1, py, px + width, py + height):
        sys.exit(f"presented {left, top, right, bottom} for a layer of {width} x {height} at {px, py}")

    # Window pixel x straddles layer pixels x - px - 1 and x - px.
    expected = (source[:, :-1] + source[:, 1:]) / 2.0
    inside = window[top:bottom, left:right]
    worst = numpy.abs(inside - numpy.round(expected)).max()
    print(f"offset: largest difference {worst}")
    if worst > TOLERANCE:
        sys.exit(f"half-pixel present differs from the neighbours' average by {worst}")
    outside = window.copy()
    outside[top:bottom, left:right] = 0
    if outside.any():
        sys.exit("pixels outside the presented rectangle were drawn")
    if (source[:, :-1] == source[:, 1:]).all():
        sys.exit("the layer has no neighbouring pixels that differ")


def main():
    probe, mode = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        {"composite": check_composite, "offset": check_offset}[mode](probe, folder)


if __name__ == "__main__":
    main()
