"""Drawing helpers the kinds share. Every kind draws one frame at
entry["scale"] times its frame size; coordinates here are in those pixels.
Nothing random is used except numpy generators seeded by the caller."""

import math

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter


def canvas(e):
    """A transparent frame at the drawing scale, with its width and height."""
    s = e["scale"]
    w, h = e["frame_size"][0] * s, e["frame_size"][1] * s
    return Image.new("RGBA", (w, h), (0, 0, 0, 0)), w, h


def from_array(rgba):
    return Image.fromarray(np.clip(np.rint(rgba), 0, 255).astype(np.uint8), "RGBA")


def vertical_gradient(w, h, top, bottom):
    t = np.linspace(0.0, 1.0, h, dtype=np.float64)[:, None, None]
    a, b = np.array(top, np.float64), np.array(bottom, np.float64)
    return from_array(np.broadcast_to(a + (b - a) * t, (h, w, 4)))


def mask(w, h, shape):
    """An L mask with shape(ImageDraw) drawn in 255."""
    m = Image.new("L", (w, h), 0)
    shape(ImageDraw.Draw(m))
    return m


def paint(dst, src, m):
    """Composites src over dst where the mask m is set."""
    layer = src.copy()
    layer.putalpha(ImageChops.multiply(src.getchannel("A"), m))
    dst.alpha_composite(layer)


def fill(dst, colour, m):
    paint(dst, Image.new("RGBA", dst.size, tuple(colour)), m)


def circle_box(cx, cy, r):
    return (cx - r, cy - r, cx + r, cy + r)


def blurred_shadow(w, h, shape, colour, radius):
    """A soft shadow layer of a shape."""
    m = mask(w, h, shape).filter(ImageFilter.GaussianBlur(radius))
    layer = Image.new("RGBA", (w, h), tuple(colour[:3]) + (0,))
    layer.putalpha(m.point(lambda v: v * colour[3] // 255))
    return layer


def triangle(direction, cx, cy, size):
    """The points of a triangle of the given height pointing up, down,
    left or right, centred on (cx, cy)."""
    half = size / 2
    base = size * 0.62
    pts = {
        "right": [(cx - base / 2, cy - half), (cx + base / 2, cy), (cx - base / 2, cy + half)],
        "left": [(cx + base / 2, cy - half), (cx - base / 2, cy), (cx + base / 2, cy + half)],
        "down": [(cx - half, cy - base / 2), (cx + half, cy - base / 2), (cx, cy + base / 2)],
        "up": [(cx - half, cy + base / 2), (cx + half, cy + base / 2), (cx, cy - base / 2)],
    }
    return pts[direction]


def thick_line(d, points, width, colour):
    """A polyline with round joints and ends."""
    d.line(points, fill=tuple(colour), width=max(1, round(width)), joint="curve")
    r = width / 2
    for x, y in (points[0], points[-1]):
        d.ellipse(circle_box(x, y, r), fill=tuple(colour))


def brushed_metal(w, h, seed, base, spread, streak=None):
    """An opaque brushed-metal surface: per-pixel noise smeared sideways
    (wrapping round, so that it tiles), around a base colour."""
    rng = np.random.default_rng(seed)
    n = rng.standard_normal((h, w))
    k = max(2, streak or w // 5)
    reps = -(-k // w) + 1
    wide = np.tile(n, (1, reps + 1))
    c = np.cumsum(wide, axis=1)
    smeared = (c[:, k:k + w] - c[:, :w]) / math.sqrt(k)
    smeared += 0.6 * rng.standard_normal((h, 1))
    lum = spread * smeared[:, :, None]
    rgb = np.array(base[:3], np.float64)[None, None, :] + lum
    alpha = np.full((h, w, 1), 255.0)
    return from_array(np.concatenate([rgb, alpha], axis=2))


def rounded(d, box, radius, colour=None, outline=None, width=1):
    d.rounded_rectangle(box, radius=radius, fill=None if colour is None else tuple(colour),
                        outline=None if outline is None else tuple(outline), width=max(1, round(width)))
