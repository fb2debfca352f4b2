"""Microphones from above, as the cabinet view's pads show them: frame 2m
is microphone m pointing straight at the speaker, frame 2m + 1 the same one
angled. Bodies differ in length, width and head shape. Variant "left" is
the mirror image, for the left pad's angled view."""

import math

from PIL import Image, ImageDraw

from artlib.paint import canvas

FRAMES = [20]
VARIANTS = ["right", "left"]
COLOURS = {"body": "6E6A66", "head": "B8B4AE", "grille": "2A2826", "shadow": "60000000"}

# (body length, body width, head radius) per microphone, as share of the frame.
SHAPES = [(0.55, 0.14, 0.12), (0.6, 0.16, 0.1), (0.45, 0.2, 0.14), (0.7, 0.12, 0.09), (0.62, 0.15, 0.13),
          (0.5, 0.18, 0.11), (0.58, 0.22, 0.15), (0.48, 0.13, 0.1), (0.66, 0.17, 0.12), (0.52, 0.16, 0.13)]


def draw(e):
    img, w, h = canvas(e)
    c = e["colours"]
    mic, angled = divmod(e["frame"], 2)
    length, width, head = SHAPES[mic]
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    cx = w / 2
    top = h * 0.12
    bw, bl, hr = w * width, h * length, min(w, h) * head
    d.rounded_rectangle((cx - bw / 2 + 4, top + hr + 4, cx + bw / 2 + 4, top + hr + bl + 4), radius=bw / 3, fill=c["shadow"])
    d.rounded_rectangle((cx - bw / 2, top + hr, cx + bw / 2, top + hr + bl), radius=bw / 3, fill=c["body"])
    d.ellipse((cx - hr, top, cx + hr, top + 2 * hr), fill=c["head"])
    d.ellipse((cx - hr * 0.7, top + hr * 0.3, cx + hr * 0.7, top + hr * 1.7), fill=c["grille"])
    if angled:
        layer = layer.rotate(-30 if e["variant"] == "right" else 30, resample=Image.BICUBIC, center=(cx, top + hr))
    elif e["variant"] == "left":
        layer = layer.transpose(Image.FLIP_LEFT_RIGHT)
    img.alpha_composite(layer)
    return img
