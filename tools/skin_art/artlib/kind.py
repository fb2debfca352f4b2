"""What the generator knows of a kind of picture: how to draw one frame, how
many frames it may have, its colour roles, its variants and how finely it is
drawn before reduction.

A kind from a manifest's module follows the same contract: a function
draw(entry) returning one frame as a PIL image at entry["scale"] times the
frame size, and optionally FRAMES (a count or a list of counts), COLOURS
(role -> default colour text), VARIANTS (names), SUPERSAMPLE (default 4),
OPAQUE (written without alpha) and TILE_X (seamless when repeated
sideways)."""

import importlib.util
import os

from .colours import parse_colour


class Kind:
    def __init__(self, name, draw, frames=None, colours=None, variants=None,
                 supersample=4, opaque=False, tile_x=False):
        self.name = name
        self.draw = draw
        if isinstance(frames, int):
            frames = (frames,)
        # None: any count of at least one frame, given by the entry.
        self.frames = frames if frames is None or isinstance(frames, range) else tuple(frames)
        self.colours = {role: parse_colour(text) for role, text in (colours or {}).items()}
        self.variants = tuple(variants) if variants else None
        self.supersample = supersample
        self.opaque = opaque
        self.tile_x = tile_x

    def default_frames(self):
        """The frame count an entry may leave out, or None."""
        return self.frames[0] if self.frames and len(self.frames) == 1 else None

    def frames_text(self):
        if isinstance(self.frames, range):
            return f"{self.frames.start} to {self.frames.stop - 1}"
        return ", ".join(str(n) for n in self.frames)

    def allows_frames(self, n):
        if self.frames is None:
            return n >= 1
        return n in self.frames


def load_module_kind(name, path):
    """A Kind from a python file of the manifest's; raises ValueError."""
    if not os.path.isfile(path):
        raise ValueError(f"module {path} does not exist")
    spec = importlib.util.spec_from_file_location(f"skin_art_kind_{name}", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    draw = getattr(module, "draw", None)
    if not callable(draw):
        raise ValueError(f"module {path} has no draw(entry)")
    frames = getattr(module, "FRAMES", None)
    if isinstance(frames, int):
        frames = (frames,)
    return Kind(name, draw, frames=frames, colours=getattr(module, "COLOURS", None),
                variants=getattr(module, "VARIANTS", None),
                supersample=int(getattr(module, "SUPERSAMPLE", 4)),
                opaque=bool(getattr(module, "OPAQUE", False)),
                tile_x=bool(getattr(module, "TILE_X", False)))
