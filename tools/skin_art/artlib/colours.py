"""Colours as the manifests write them: "RRGGBB" or "AARRGGBB" in hex, with
an optional "#" or "0x" in front (the skins' own order, alpha first)."""

import re

_HEX = re.compile(r"(?:#|0x|0X)?([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})")


def parse_colour(text):
    """(r, g, b, a) from a manifest colour; ValueError when it is not one."""
    if not isinstance(text, str):
        raise ValueError(f"{text!r} is not a colour string")
    m = _HEX.fullmatch(text.strip())
    if not m:
        raise ValueError(f"{text!r} is not RRGGBB or AARRGGBB hex")
    digits = m.group(1)
    if len(digits) == 6:
        digits = "FF" + digits
    a, r, g, b = (int(digits[i:i + 2], 16) for i in range(0, 8, 2))
    return (r, g, b, a)


def scaled(colour, factor):
    """The colour with red, green and blue multiplied (alpha kept)."""
    r, g, b, a = colour
    return tuple(max(0, min(255, round(v * factor))) for v in (r, g, b)) + (a,)


def towards(colour, other, t):
    """The colour moved the fraction t of the way to another."""
    return tuple(max(0, min(255, round(c + (o - c) * t))) for c, o in zip(colour, other))


def with_alpha(colour, alpha):
    return tuple(colour[:3]) + (alpha,)
