"""Small flat icons: the preset tree's folders (variant "folder" for the
user's, "factory" with a stamp for the factory's), the store's mark
("premium"), the A/B copy arrows ("a_to_b", "b_to_a") and the page
selector's highlight ("highlight": frame 0 off, frame 1 lit)."""

from PIL import ImageDraw

from artlib.paint import canvas

VARIANTS = ["folder", "factory", "premium", "a_to_b", "b_to_a", "highlight"]
FRAMES = [1, 2]
COLOURS = {"ink": "D8C8B0", "accent": "B8A261", "glow": "80FFD9A0"}


def draw(e):
    img, w, h = canvas(e)
    c = e["colours"]
    d = ImageDraw.Draw(img)
    s = e["scale"]
    v = e["variant"]
    if v in ("folder", "factory"):
        d.rectangle((w * 0.08, h * 0.22, w * 0.45, h * 0.34), fill=c["ink"])
        d.rectangle((w * 0.08, h * 0.3, w * 0.92, h * 0.82), fill=c["ink"])
        if v == "factory":
            d.ellipse((w * 0.38, h * 0.42, w * 0.62, h * 0.66), fill=c["accent"])
    elif v == "premium":
        pts = [(w * 0.5, h * 0.1), (w * 0.62, h * 0.4), (w * 0.92, h * 0.42), (w * 0.68, h * 0.6), (w * 0.78, h * 0.9),
               (w * 0.5, h * 0.72), (w * 0.22, h * 0.9), (w * 0.32, h * 0.6), (w * 0.08, h * 0.42), (w * 0.38, h * 0.4)]
        d.polygon(pts, fill=c["accent"])
    elif v in ("a_to_b", "b_to_a"):
        y = h / 2
        x0, x1 = (w * 0.2, w * 0.8) if v == "a_to_b" else (w * 0.8, w * 0.2)
        d.line([(x0, y), (x1, y)], fill=c["ink"], width=int(2 * s))
        tip = -1 if v == "a_to_b" else 1
        d.polygon([(x1, y), (x1 + tip * w * 0.18, y - h * 0.2), (x1 + tip * w * 0.18, y + h * 0.2)], fill=c["ink"])
    else:
        if e["frame"] == 1:
            d.rounded_rectangle((0, 0, w - 1, h - 1), radius=4 * s, outline=c["glow"], width=int(2 * s))
            d.line([(w * 0.1, h - 2 * s), (w * 0.9, h - 2 * s)], fill=c["accent"], width=int(2 * s))
    return img
