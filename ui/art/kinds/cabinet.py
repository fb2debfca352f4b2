"""A speaker cabinet seen from the front: a wooden or covered box, its
grille cloth and the speakers showing through it. The entry's variant picks
the cone layout; its id seeds the small differences between cabinets (cloth
weave, wood tone), so that every picture is its own and a run repeats."""

import numpy as np
from PIL import Image, ImageDraw

from artlib.paint import canvas, rounded

VARIANTS = ["1x8", "1x12", "1x15", "2x10", "2x12", "4x10", "4x12"]
FRAMES = 1
COLOURS = {"tolex": "1E1B19", "cloth": "5A4C3F", "piping": "B89A61", "cone": "16120F"}
SUPERSAMPLE = 2
OPAQUE = True


def _cones(variant, w, h):
    rows, cols = {"1x8": (1, 1), "1x12": (1, 1), "1x15": (1, 1), "2x10": (1, 2), "2x12": (1, 2),
                  "4x10": (2, 2), "4x12": (2, 2)}[variant]
    size = {"1x8": 0.45, "1x15": 0.8}.get(variant, 0.7)
    cw, ch = w / cols, h / rows
    r = min(cw, ch) * size / 2
    return [(cw * (c + 0.5), ch * (rr + 0.5), r) for rr in range(rows) for c in range(cols)]


def draw(e):
    img, w, h = canvas(e)
    c = e["colours"]
    rng = np.random.default_rng(e["id"])
    d = ImageDraw.Draw(img)
    s = e["scale"]
    tone = tuple(int(v) for v in np.clip(np.array(c["tolex"][:3]) + rng.integers(-6, 7, 3), 0, 255)) + (255,)
    rounded(d, (0, 0, w - 1, h - 1), 10 * s, colour=tone)
    inset = 14 * s
    grille = (inset, inset, w - inset, h - inset)
    rounded(d, grille, 6 * s, colour=c["cloth"], outline=c["piping"], width=max(1, 2 * s))
    # The weave: fine diagonal threads a little darker than the cloth.
    weave = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    wd = ImageDraw.Draw(weave)
    step = int(4 * s + rng.integers(0, 2) * s)
    for x in range(-h, w, step):
        wd.line([(x, 0), (x + h, h)], fill=(0, 0, 0, 40), width=max(1, s))
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rectangle(grille, fill=255)
    img.paste(Image.alpha_composite(img, weave), (0, 0), mask)
    d = ImageDraw.Draw(img)
    gx0, gy0, gx1, gy1 = grille
    for cx, cy, r in _cones(e["variant"], gx1 - gx0, gy1 - gy0):
        cx, cy = cx + gx0, cy + gy0
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=c["cone"][:3] + (110,))
        d.ellipse((cx - r * 0.3, cy - r * 0.3, cx + r * 0.3, cy + r * 0.3), fill=(0, 0, 0, 90))
    return img
