"""The microphone stand behind a pad's thumb: frame k is the stand with k
distance steps of arm drawn out (frame 0 close to the speaker, the last one
far), so the frame follows the pad's distance value."""

from PIL import ImageDraw

from artlib.paint import canvas

COLOURS = {"metal": "8C8680", "base": "3A3632"}


def draw(e):
    img, w, h = canvas(e)
    c = e["colours"]
    d = ImageDraw.Draw(img)
    frames = e["frames"]
    reach = e["frame"] / max(1, frames - 1)
    s = e["scale"]
    d.ellipse((w * 0.2, h * 0.86, w * 0.8, h * 0.98), fill=c["base"])
    d.line([(w / 2, h * 0.92), (w / 2, h * 0.3)], fill=c["metal"], width=int(4 * s))
    arm = h * (0.1 + 0.2 * reach)
    d.line([(w / 2, h * 0.3), (w / 2, h * 0.3 - arm)], fill=c["metal"], width=int(3 * s))
    d.ellipse((w / 2 - 5 * s, h * 0.3 - 5 * s, w / 2 + 5 * s, h * 0.3 + 5 * s), fill=c["base"])
    return img
