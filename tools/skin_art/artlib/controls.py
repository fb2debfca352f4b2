"""Kinds of the value and button widgets: knob, slider track and thumb,
push button, toggle, LED and check box."""

import math

from PIL import Image, ImageDraw

from .colours import scaled, towards, with_alpha
from .paint import (blurred_shadow, canvas, circle_box, fill, mask, paint, rounded,
                    thick_line, vertical_gradient)

WHITE = (255, 255, 255, 255)


def knob_angle(frame, frames):
    """Pointer angle of a frame in degrees, 0 straight up, clockwise."""
    return -135.0 + 270.0 * frame / (frames - 1)


def knob(e):
    img, w, h = canvas(e)
    c = e["colours"]
    cx, cy, r = w / 2, h / 2, min(w, h) / 2
    img.alpha_composite(blurred_shadow(
        w, h, lambda d: d.ellipse(circle_box(cx, cy + 0.03 * r, 0.95 * r), fill=255),
        c["shadow"], 0.04 * r))
    d = ImageDraw.Draw(img)
    # The ring shows the travel: lit over the 270 degrees the pointer sweeps.
    ring = circle_box(cx, cy, 0.94 * r)
    d.ellipse(ring, fill=c["ring_gap"])
    d.pieslice(ring, start=-225, end=45, fill=c["ring"])
    d.ellipse(circle_box(cx, cy, 0.80 * r), fill=scaled(c["ring_gap"], 0.6))
    body = mask(w, h, lambda m: m.ellipse(circle_box(cx, cy, 0.77 * r), fill=255))
    paint(img, vertical_gradient(w, h, c["body_top"], c["body_bottom"]), body)
    d.ellipse(circle_box(cx, cy, 0.77 * r), outline=c["rim"], width=max(1, round(0.04 * r)))
    a = math.radians(knob_angle(e["frame"], e["frames"]))
    dx, dy = math.sin(a), -math.cos(a)
    thick_line(d, [(cx + dx * 0.22 * r, cy + dy * 0.22 * r), (cx + dx * 0.68 * r, cy + dy * 0.68 * r)],
               0.10 * r, c["pointer"])
    return img


KNOB_COLOURS = {"body_top": "50545A", "body_bottom": "2A2C30", "rim": "5E636A", "ring": "6C737C",
                "ring_gap": "33363B", "pointer": "F4F4F0", "shadow": "A0000000"}


def slider_track(e):
    img, w, h = canvas(e)
    c = e["colours"]
    d = ImageDraw.Draw(img)
    if w >= h:
        t = h * 0.36
        box = (h * 0.1, (h - t) / 2, w - h * 0.1, (h + t) / 2)
    else:
        t = w * 0.36
        box = ((w - t) / 2, w * 0.1, (w + t) / 2, h - w * 0.1)
    rounded(d, box, t / 2, c["groove"], c["edge"], t * 0.18)
    return img


TRACK_COLOURS = {"groove": "1C1E21", "edge": "4A4E55"}

# Frames of a push-button strip, and of a slider thumb: plain, pressed,
# focused, hovered.
BUTTON_STATES = ("plain", "pressed", "focused", "hovered")


def _cap(e, state, radius_of_short_side):
    """A button cap filling the frame, shaded for its state."""
    img, w, h = canvas(e)
    c = e["colours"]
    top, bottom = c["face_top"], c["face_bottom"]
    if state == "pressed":
        top, bottom = scaled(bottom, 0.85), scaled(top, 0.85)
    elif state == "hovered":
        top, bottom = towards(top, WHITE, 0.18), towards(bottom, WHITE, 0.18)
    short = min(w, h)
    inset = short * 0.06
    box = (inset, inset, w - inset, h - inset)
    radius = short * radius_of_short_side
    img.alpha_composite(blurred_shadow(
        w, h, lambda d: d.rounded_rectangle((box[0], box[1] + inset * 0.5, box[2], box[3] + inset * 0.5),
                                            radius=radius, fill=255), c["shadow"], inset * 0.5))
    paint(img, vertical_gradient(w, h, top, bottom),
          mask(w, h, lambda d: d.rounded_rectangle(box, radius=radius, fill=255)))
    d = ImageDraw.Draw(img)
    border = c["focus"] if state == "focused" else c["border"]
    rounded(d, box, radius, None, border, short * (0.09 if state == "focused" else 0.045))
    return img, d, w, h


BUTTON_COLOURS = {"face_top": "5A5F66", "face_bottom": "3A3E44", "border": "202226",
                  "focus": "E0A030", "shadow": "80000000"}


def push_button(e):
    img, _, _, _ = _cap(e, BUTTON_STATES[e["frame"]], 0.22)
    return img


def slider_thumb(e):
    img, d, w, h = _cap(e, BUTTON_STATES[e["frame"]], 0.18)
    c = e["colours"]
    if h >= w:
        thick_line(d, [(w / 2, h * 0.22), (w / 2, h * 0.78)], w * 0.1, c["mark"])
    else:
        thick_line(d, [(w * 0.22, h / 2), (w * 0.78, h / 2)], h * 0.1, c["mark"])
    return img


THUMB_COLOURS = dict(BUTTON_COLOURS, mark="E8E8E8")


def toggle_look(frame, frames):
    """(state, on) of a frame of a toggle strip of 2, 3, 4, 6 or 8 frames:
    pairs of off and on for plain, pressed, focused and hovered; a 3-frame
    strip has one pressed frame, drawn off."""
    return BUTTON_STATES[frame // 2], frame % 2 == 1


def toggle(e):
    state, on = toggle_look(e["frame"], e["frames"])
    img, d, w, h = _cap(e, state, 0.22)
    c = e["colours"]
    r = min(w, h) * 0.2
    cx, cy = w / 2, h / 2 + (min(w, h) * 0.03 if state == "pressed" else 0)
    if on:
        glow = blurred_shadow(w, h, lambda m: m.ellipse(circle_box(cx, cy, r * 1.35), fill=255),
                              with_alpha(c["lamp_on"], 160), r * 0.4)
        img.alpha_composite(glow)
    d = ImageDraw.Draw(img)
    d.ellipse(circle_box(cx, cy, r), fill=c["lamp_on"] if on else c["lamp_off"],
              outline=c["border"], width=max(1, round(r * 0.15)))
    return img


TOGGLE_COLOURS = dict(BUTTON_COLOURS, lamp_on="FFC040", lamp_off="2A2620")


def led(e):
    img, w, h = canvas(e)
    c = e["colours"]
    on = e["frame"] == 1
    cx, cy, r = w / 2, h / 2, min(w, h) * 0.36
    colour = c["on"] if on else c["off"]
    if on:
        img.alpha_composite(blurred_shadow(
            w, h, lambda m: m.ellipse(circle_box(cx, cy, r * 1.3), fill=255), with_alpha(c["on"], 180), r * 0.3))
    d = ImageDraw.Draw(img)
    d.ellipse(circle_box(cx, cy, r), fill=colour, outline=c["bezel"], width=max(1, round(r * 0.16)))
    shine = towards(colour, WHITE, 0.7 if on else 0.25)
    d.ellipse(circle_box(cx - r * 0.3, cy - r * 0.3, r * 0.28), fill=shine)
    return img


LED_COLOURS = {"on": "40FF60", "off": "1A3A22", "bezel": "101214"}

# Check-box frames: unticked, ticked, mixed, pressed unticked, pressed ticked.
CHECK_FRAMES = (("unticked", False), ("ticked", False), ("mixed", False),
                ("unticked", True), ("ticked", True))


def check_mark(d, w, h, colour):
    thick_line(d, [(w * 0.26, h * 0.52), (w * 0.43, h * 0.70), (w * 0.75, h * 0.31)], min(w, h) * 0.12, colour)


def check_box(e):
    img, w, h = canvas(e)
    c = e["colours"]
    mark, pressed = CHECK_FRAMES[e["frame"]]
    d = ImageDraw.Draw(img)
    s = min(w, h)
    box = (s * 0.08, s * 0.08, w - s * 0.08, h - s * 0.08)
    rounded(d, box, s * 0.16, c["pressed"] if pressed else c["box"], c["border"], s * 0.07)
    if mark == "ticked":
        check_mark(d, w, h, c["tick"])
    elif mark == "mixed":
        t = s * 0.12
        d.rectangle((w * 0.26, h / 2 - t / 2, w * 0.74, h / 2 + t / 2), fill=c["tick"])
    return img


CHECK_COLOURS = {"box": "202225", "pressed": "3A3E44", "border": "8A9099", "tick": "F0F0F0"}
