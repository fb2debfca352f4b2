"""Turns a checked entry into its PNG strip (and the double-resolution
copy): each frame is drawn once, finely, by its kind, then reduced on its
own so that no frame bleeds into its neighbour; both sizes come from the
same drawing, so the copy is the same picture at twice the size."""

from PIL import Image

from .manifest import ArtError

try:
    LANCZOS = Image.Resampling.LANCZOS
except AttributeError:  # Pillow before 9.1
    LANCZOS = Image.LANCZOS


def _reduce(img, size, tile_x):
    if img.size == size:
        return img
    if not tile_x:
        return img.resize(size, LANCZOS)
    # Reduce three copies side by side and keep the middle one, so that the
    # filter at the left and right edges sees the neighbour the tiling puts
    # there.
    w, h = img.size
    wide = Image.new("RGBA", (w * 3, h))
    for i in range(3):
        wide.paste(img, (i * w, 0))
    return wide.resize((size[0] * 3, size[1]), LANCZOS).crop((size[0], 0, size[0] * 2, size[1]))


def render_entry(entry, kind, manifest):
    """(strip, hires strip or None) of one entry, as RGBA images."""
    fw, fh = entry["frame_size"]
    rows, columns = entry["rows"], entry["columns"]
    factor = 2 if entry["hires"] else 1
    scale = kind.supersample * factor
    base = Image.new("RGBA", (fw * columns, fh * rows), (0, 0, 0, 0))
    hires = Image.new("RGBA", (2 * fw * columns, 2 * fh * rows), (0, 0, 0, 0)) if entry["hires"] else None
    for k in range(entry["frames"]):
        e = dict(entry, frame=k, scale=scale)
        img = kind.draw(e)
        if not isinstance(img, Image.Image) or img.size != (fw * scale, fh * scale):
            got = img.size if isinstance(img, Image.Image) else type(img).__name__
            raise ArtError(f'{manifest}: entry "{entry["name"]}": kind {kind.name} drew {got} for frame {k}, '
                           f"not {fw * scale} x {fh * scale}")
        img = img.convert("RGBA")
        col, row = k % columns, k // columns
        base.paste(_reduce(img, (fw, fh), kind.tile_x), (col * fw, row * fh))
        if hires is not None:
            hires.paste(_reduce(img, (2 * fw, 2 * fh), kind.tile_x), (2 * col * fw, 2 * row * fh))
    return base, hires


def save_png(img, path, opaque):
    """Writes a PNG with nothing but the pixels: no time, text or physical
    size chunks, so that a run repeats the previous one."""
    (img.convert("RGB") if opaque else img).save(path, format="PNG", compress_level=9)
