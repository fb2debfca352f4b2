"""The Kesh wah pedal's treadle seen from above: frame k is the treadle
rocked k steps from heel down (frame 0, toe raised towards the player) to
toe down (the last frame). The housing stays put; the rocking plate
shortens and its toe darkens as the toe goes down, and the grip lines
follow it. The picture keeps to the treadle's area of the element (from
9, 11 to 224, 397) and ends above row 346, leaving the rest to the
readout under it and the panel's lower edge."""

from PIL import ImageDraw

from artlib.paint import canvas

COLOURS = {"housing": "2E2A27", "rim": "5C5650", "plate": "3E3A36", "grip": "1A1816", "light": "8A8278"}


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def draw(e):
    img, w, h = canvas(e)
    c = e["colours"]
    s = e["scale"]
    d = ImageDraw.Draw(img)
    frames = e["frames"]
    toe = e["frame"] / max(1, frames - 1)  # 0 heel down, 1 toe down
    # Housing: a rounded box inside the treadle's area, above the panel's edge
    # and the readout the panel puts there.
    left, right, top, bottom = 14 * s, w - 6 * s, 36 * s, h - 52 * s
    d.rounded_rectangle((left, top, right, bottom), radius=int(18 * s), fill=c["housing"], outline=c["rim"],
                        width=max(1, int(3 * s)))
    # The plate hinges at the heel; a raised toe reaches further up the picture.
    heel = bottom - 22 * s
    reach = (heel - top - 18 * s) * (1.0 - 0.22 * toe)
    plate_top = heel - reach
    inset = 16 * s
    steps = 24
    for i in range(steps):
        # Shaded from heel to toe: a raised toe catches the light.
        t = i / (steps - 1)
        shade = mix(c["plate"], c["light"], (1.0 - toe) * t * 0.7)
        y0 = heel - reach * (i + 1) / steps
        y1 = heel - reach * i / steps
        d.rectangle((left + inset, y0, right - inset, y1 + 1), fill=shade)
    d.rounded_rectangle((left + inset, plate_top, right - inset, heel), radius=int(10 * s), outline=c["rim"],
                        width=max(1, int(2 * s)))
    # Grip lines across the plate, closer together as it shortens.
    for i in range(1, 12):
        y = heel - reach * i / 12
        d.line([(left + inset + 12 * s, y), (right - inset - 12 * s, y)], fill=c["grip"], width=max(1, int(3 * s)))
    # The hinge at the heel.
    d.rectangle((left + inset, heel, right - inset, heel + 8 * s), fill=c["rim"])
    return img
