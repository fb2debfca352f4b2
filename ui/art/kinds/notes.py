"""Note values for the delay's note knobs: frame k is the k-th value from
a whole note down to a sixty-fourth. Variant "dotted" adds the dot,
"triplet" the little 3."""

from PIL import ImageDraw

from artlib.paint import canvas

FRAMES = None
VARIANTS = ["straight", "dotted", "triplet"]
COLOURS = {"ink": "E6F7FF"}


def draw(e):
    img, w, h = canvas(e)
    ink = e["colours"]["ink"]
    d = ImageDraw.Draw(img)
    s = e["scale"]
    k = e["frame"]
    hx, hy, rx, ry = w * 0.38, h * 0.72, w * 0.16, h * 0.11
    d.ellipse((hx - rx, hy - ry, hx + rx, hy + ry), fill=ink if k >= 2 else None, outline=ink, width=int(2 * s))
    if k >= 1:
        d.line([(hx + rx, hy), (hx + rx, h * 0.12)], fill=ink, width=int(2 * s))
    for flag in range(max(0, k - 2)):
        y = h * (0.12 + 0.1 * flag)
        d.line([(hx + rx, y), (w * 0.8, y + h * 0.12)], fill=ink, width=int(2 * s))
    if e["variant"] == "dotted":
        d.ellipse((w * 0.72, h * 0.68, w * 0.8, h * 0.76), fill=ink)
    elif e["variant"] == "triplet":
        d.text((w * 0.7, h * 0.02), "3", fill=ink)
    return img
