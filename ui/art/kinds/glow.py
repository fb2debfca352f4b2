"""The amp page's valve glow: frame k of a breathing orange light, dim at
the first frame and brightest half way through."""

import math

from PIL import ImageDraw, ImageFilter

from artlib.paint import canvas


COLOURS = {"glow": "FF8A30"}


def draw(e):
    img, w, h = canvas(e)
    frames = e["frames"]
    level = 0.25 + 0.75 * math.sin(math.pi * e["frame"] / max(1, frames - 1))
    r, g, b, _ = e["colours"]["glow"]
    d = ImageDraw.Draw(img)
    d.ellipse((w * 0.2, h * 0.2, w * 0.8, h * 0.8), fill=(r, g, b, int(255 * level)))
    return img.filter(ImageFilter.GaussianBlur(radius=w * 0.08))
