"""Surface kinds: the tileable meter fill, the XY pad and its thumb, and
the panel background."""

import numpy as np
from PIL import Image, ImageDraw

from .colours import towards
from .paint import (blurred_shadow, brushed_metal, canvas, circle_box, from_array, mask, paint,
                    vertical_gradient)


def meter_fill(e):
    """Three lit segments with a gap after each: repeated sideways the
    segments run on evenly."""
    img, w, h = canvas(e)
    c = e["colours"]
    lit = vertical_gradient(w, h, c["edge"], c["centre"])
    # Mirror the gradient so that the middle of the bar is brightest.
    arr = np.asarray(lit).astype(np.float64)
    half = arr[: (h + 1) // 2]
    arr = np.concatenate([half, half[: h // 2][::-1]], axis=0)
    lit = from_array(arr)
    seg = w / 3
    gap = seg * 0.2
    m = mask(w, h, lambda d: [d.rectangle((i * seg, 0, (i + 1) * seg - gap - 1, h), fill=255) for i in range(3)])
    paint(img, lit, m)
    return img


METER_FILL_COLOURS = {"centre": "60FF70", "edge": "188A30"}


def xy_pad(e):
    img, w, h = canvas(e)
    c = e["colours"]
    base = brushed_metal(w, h, e["id"], c["pad"], 3.0)
    shade = vertical_gradient(w, h, (255, 255, 255, 24), (0, 0, 0, 48))
    img.alpha_composite(base)
    img.alpha_composite(shade)
    # Lines on a layer of their own, so that their alpha blends over the pad.
    lines = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(lines)
    line = max(1, round(e["scale"]))
    for i in range(1, 8):
        x, y = w * i / 8, h * i / 8
        colour = c["axis"] if i == 4 else c["grid"]
        d.line([(x, 0), (x, h)], fill=colour, width=line)
        d.line([(0, y), (w, y)], fill=colour, width=line)
    d.rectangle((0, 0, w - 1, h - 1), outline=c["border"], width=line * 2)
    img.alpha_composite(lines)
    return img


XY_PAD_COLOURS = {"pad": "26292D", "grid": "30FFFFFF", "axis": "80FFFFFF", "border": "101214"}


def xy_thumb(e):
    img, w, h = canvas(e)
    c = e["colours"]
    cx, cy, r = w / 2, h / 2, min(w, h) * 0.38
    img.alpha_composite(blurred_shadow(
        w, h, lambda d: d.ellipse(circle_box(cx, cy + r * 0.1, r), fill=255), c["shadow"], r * 0.15))
    paint(img, vertical_gradient(w, h, towards(c["puck"], (255, 255, 255, 255), 0.3), c["puck"]),
          mask(w, h, lambda d: d.ellipse(circle_box(cx, cy, r), fill=255)))
    d = ImageDraw.Draw(img)
    d.ellipse(circle_box(cx, cy, r), outline=c["ring"], width=max(1, round(r * 0.16)))
    d.ellipse(circle_box(cx, cy, r * 0.2), fill=c["ring"])
    return img


XY_THUMB_COLOURS = {"puck": "E0A030", "ring": "FFF4D8", "shadow": "90000000"}


def background(e):
    """Brushed metal under a soft light from above, darker at the edges."""
    _, w, h = canvas(e)
    c = e["colours"]
    metal = np.asarray(brushed_metal(w, h, e["id"], c["metal"], 5.0, streak=w // 3)).astype(np.float64)
    y = np.linspace(-1.0, 1.0, h)[:, None]
    x = np.linspace(-1.0, 1.0, w)[None, :]
    light = 1.12 - 0.22 * (y + 1.0) / 2.0
    vignette = 1.0 - 0.28 * np.clip(x * x * 0.6 + y * y * 0.8 - 0.15, 0.0, 1.0)
    metal[:, :, :3] *= (light * vignette)[:, :, None]
    img = from_array(metal)
    d = ImageDraw.Draw(img)
    d.line([(0, 0), (w, 0)], fill=c["bevel"], width=max(1, round(e["scale"] * 2)))
    return img


BACKGROUND_COLOURS = {"metal": "3A3D42", "bevel": "6A6E75"}
