"""Small glyph kinds of menus, trees, tables and scroll bars, and the grid
icons."""

import math

from PIL import ImageDraw

from .controls import check_mark
from .paint import canvas, circle_box, thick_line, triangle


def _glyph(e, direction, colour):
    img, w, h = canvas(e)
    d = ImageDraw.Draw(img)
    d.polygon(triangle(direction, w / 2, h / 2, min(w, h) * 0.62), fill=colour)
    return img


def tree_chevron(e):
    """Frames: collapsed, collapsed pressed, expanded, expanded pressed."""
    c = e["colours"]
    k = e["frame"]
    return _glyph(e, "down" if k >= 2 else "right", c["pressed"] if k % 2 else c["chevron"])


TREE_CHEVRON_COLOURS = {"chevron": "B8BEC6", "pressed": "FFFFFF"}


def sort_chevron(e):
    """Frame 0 ascending (points down), frame 1 descending (points up)."""
    return _glyph(e, "up" if e["frame"] == 1 else "down", e["colours"]["chevron"])


SORT_CHEVRON_COLOURS = {"chevron": "D0D4DA"}


def menu_check(e):
    """Frame 0 on a plain row, frame 1 on a highlighted row."""
    img, w, h = canvas(e)
    c = e["colours"]
    check_mark(ImageDraw.Draw(img), w, h, c["hilite"] if e["frame"] == 1 else c["check"])
    return img


MENU_CHECK_COLOURS = {"check": "202020", "hilite": "FFFFFF"}


def submenu_arrow(e):
    return _glyph(e, "right", e["colours"]["arrow"])


SUBMENU_ARROW_COLOURS = {"arrow": "303030"}


def scroll_arrow(e):
    return _glyph(e, e["variant"], e["colours"]["arrow"])


SCROLL_ARROW_COLOURS = {"arrow": "C8CCD2"}
SCROLL_ARROW_VARIANTS = ("up", "down", "left", "right")

GRID_ICON_VARIANTS = ("circle", "square", "triangle", "diamond", "star", "cross", "wave", "bars")


def grid_icon(e):
    img, w, h = canvas(e)
    colour = e["colours"]["icon"]
    d = ImageDraw.Draw(img)
    s = min(w, h)
    cx, cy, r = w / 2, h / 2, s * 0.36
    v = e["variant"]
    if v == "circle":
        d.ellipse(circle_box(cx, cy, r), fill=colour)
    elif v == "square":
        d.rounded_rectangle(circle_box(cx, cy, r * 0.9), radius=s * 0.06, fill=colour)
    elif v == "triangle":
        d.polygon(triangle("up", cx, cy + r * 0.1, r * 2), fill=colour)
    elif v == "diamond":
        d.polygon([(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)], fill=colour)
    elif v == "star":
        pts = []
        for i in range(10):
            a = math.radians(-90 + 36 * i)
            rr = r if i % 2 == 0 else r * 0.45
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        d.polygon(pts, fill=colour)
    elif v == "cross":
        thick_line(d, [(cx - r * 0.8, cy - r * 0.8), (cx + r * 0.8, cy + r * 0.8)], s * 0.12, colour)
        thick_line(d, [(cx + r * 0.8, cy - r * 0.8), (cx - r * 0.8, cy + r * 0.8)], s * 0.12, colour)
    elif v == "wave":
        pts = [(cx - r + 2 * r * i / 40, cy - r * 0.55 * math.sin(2 * math.pi * i / 40)) for i in range(41)]
        thick_line(d, pts, s * 0.09, colour)
    elif v == "bars":
        for i, f in enumerate((0.45, 0.8, 0.6, 1.0)):
            x0 = cx - r + i * r * 0.52
            d.rectangle((x0, cy + r - 2 * r * f, x0 + r * 0.36, cy + r), fill=colour)
    return img


GRID_ICON_COLOURS = {"icon": "D0D4DA"}
