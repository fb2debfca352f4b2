"""Checks the draw context's pixels against images numpy computes for the
same primitives, in the geometry the skins were drawn for: pixel centres at
whole coordinates, outlines on a rectangle's last row and column.

Usage: check_draw_raster.py PROBE FONTS_CONF LIBERATION_DIR [DIFF_DIR]

- Aliased rectangles, outlines, lines, polygons and rounded-rectangle corners
  (radius 0-20) equal numpy's pixel-centre rasterisation exactly; aliased
  diagonals may differ in at most 2 end pixels.
- Antialiased ellipses, arcs, rounded rectangles and thick strokes stay within
  13/255 of numpy's 32 x 32-supersampled coverage, 1/255 on average. cairo
  1.16 samples 15 rows a pixel, so an edge through a pixel's middle (where
  whole-coordinate geometry puts horizontal edges) is off by 8.5/255 and a
  shallow edge by up to 12.8/255; everything else stays well within that.
- An image drawn with an opacity equals PIL's alpha_composite of the straight
  source, within 2.
- MeasureText of unkerned text is the rounded sum of the fonttools hmtx
  advances x size / unitsPerEm.

On a failure the probe's picture, numpy's and their difference are kept as
PNG files in DIFF_DIR (default: a folder beside this run's temporary files,
named in the output).
"""

import math
import os
import subprocess
import sys
import tempfile

import numpy as np
from fontTools.ttLib import TTFont
from PIL import Image

WHITE = "0xFFFFFFFF"
SUPER = 32


# ---- shapes as inside-tests over arrays of points (x, y) ----------------

def rect_inside(l, t, r, b):
    return lambda x, y: (x >= l) & (x < r) & (y >= t) & (y < b)


def union(*shapes):
    def inside(x, y):
        out = np.zeros(np.broadcast(x, y).shape, bool)
        for s in shapes:
            out |= s(x, y)
        return out
    return inside


def segment_stroke(p, q, h, caps):
    """The band of half-width h along p-q; square caps add h at both ends."""
    (px, py), (qx, qy) = p, q
    length = math.hypot(qx - px, qy - py)
    ux, uy = ((qx - px) / length, (qy - py) / length) if length else (1.0, 0.0)
    extra = h if caps else 0.0

    def inside(x, y):
        along = (x - px) * ux + (y - py) * uy
        across = -(x - px) * uy + (y - py) * ux
        return (along >= -extra) & (along <= length + extra) & (np.abs(across) <= h)
    return inside


def convex_inside(points):
    def inside(x, y):
        sign = None
        out = np.ones(np.broadcast(x, y).shape, bool)
        n = len(points)
        area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1] for i in range(n))
        s = 1 if area > 0 else -1
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            out &= s * ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) >= 0
        return out
    return inside


def polygon_even_odd(points):
    def inside(x, y):
        out = np.zeros(np.broadcast(x, y).shape, bool)
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if ay == by:
                continue
            crosses = (ay > y) != (by > y)
            xc = ax + (y - ay) * (bx - ax) / (by - ay)
            out ^= crosses & (x < xc)
        return out
    return inside


def polygon_stroke(points, h, closed=True, limit=10.0):
    """Butt-capped bands along every edge and mitred joins at every vertex."""
    n = len(points)
    shapes = []
    edges = list(range(n if closed else n - 1))
    for i in edges:
        shapes.append(segment_stroke(points[i], points[(i + 1) % n], h, False))
    for i in range(n) if closed else []:
        prev, v, nxt = points[i - 1], points[i], points[(i + 1) % n]
        d1 = np.subtract(v, prev) / np.linalg.norm(np.subtract(v, prev))
        d2 = np.subtract(nxt, v) / np.linalg.norm(np.subtract(nxt, v))
        n1 = np.array([-d1[1], d1[0]])
        n2 = np.array([-d2[1], d2[0]])
        for s in (1, -1):
            a = np.add(v, s * h * n1)
            b = np.add(v, s * h * n2)
            cos = float(np.dot(n1, n2))
            if 1 + cos < 1e-9:
                continue
            miter = 1 / math.sqrt((1 + cos) / 2)
            if miter <= limit:
                tip = np.add(v, s * h * (n1 + n2) / (1 + cos))
                shapes.append(convex_inside([tuple(v), tuple(a), tuple(tip), tuple(b)]))
            else:
                shapes.append(convex_inside([tuple(v), tuple(a), tuple(b)]))
    return union(*shapes)


def ellipse_inside(cx, cy, a, b):
    return lambda x, y: ((x - cx) / a) ** 2 + ((y - cy) / b) ** 2 <= 1


def ellipse_stroke(cx, cy, a, b, h):
    # The implicit function's value over its gradient: the distance to the
    # curve to first order, close for pens thin against the radii.
    def inside(x, y):
        u, v = (x - cx) / a, (y - cy) / b
        f = np.sqrt(u * u + v * v)
        grad = np.sqrt((u / a) ** 2 + (v / b) ** 2) / np.maximum(f, 1e-12)
        return np.abs(f - 1) / np.maximum(grad, 1e-12) <= h
    return inside


def arc_stroke(cx, cy, r, start, sweep, h):
    """A circular arc (degrees, clockwise on screen) with square caps."""
    s = math.radians(start)
    e = math.radians(start + sweep)
    lo, hi = min(s, e), max(s, e)

    def band(x, y):
        ang = np.arctan2(y - cy, x - cx)
        k = np.ceil((lo - ang) / (2 * math.pi))
        ang = ang + 2 * math.pi * k
        return (np.abs(np.hypot(x - cx, y - cy) - r) <= h) & (ang <= hi)

    def cap(theta, direction):
        px, py = cx + r * math.cos(theta), cy + r * math.sin(theta)
        tx, ty = -math.sin(theta) * direction, math.cos(theta) * direction
        return segment_stroke((px, py), (px + tx * h, py + ty * h), h, False)

    return union(band, cap(lo, -1), cap(hi, 1))


def round_rect_fill(x, y, w, h, d):
    r = d / 2

    def inside(px, py):
        qx = np.abs(px - (x + w / 2)) - (w / 2 - r)
        qy = np.abs(py - (y + h / 2)) - (h / 2 - r)
        corner = np.hypot(np.maximum(qx, 0), np.maximum(qy, 0)) <= r
        # Left and top edges belong to the shape, right and bottom ones do not.
        return (px >= x) & (px < x + w) & (py >= y) & (py < y + h) & (((qx <= 0) | (qy <= 0)) | corner)
    return inside


def round_rect_corner_band(x, y, w, h, d, band):
    """Pixel centres within band of a corner's circle: cairo holds
    coordinates in 1/256 px, so these may fall either way."""
    r = d / 2

    def near(px, py):
        qx = np.abs(px - (x + w / 2)) - (w / 2 - r)
        qy = np.abs(py - (y + h / 2)) - (h / 2 - r)
        return (qx > 0) & (qy > 0) & (np.abs(np.hypot(qx, qy) - r) < band)
    return near


def round_rect_stroke(x, y, w, h, d, half):
    r = d / 2

    def inside(px, py):
        qx = np.abs(px - (x + w / 2)) - (w / 2 - r)
        qy = np.abs(py - (y + h / 2)) - (h / 2 - r)
        sdf = np.hypot(np.maximum(qx, 0), np.maximum(qy, 0)) + np.minimum(np.maximum(qx, qy), 0) - r
        return np.abs(sdf) <= half
    return inside


def diameter(radius, w, h):
    d = radius * 2 - 1
    if d > w:
        d = w - 1
    if d > h:
        d = h - 1
    return max(d, 1)


# ---- rasterising ----------------------------------------------------------

def aliased(shape, w, h):
    y, x = np.mgrid[0:h, 0:w].astype(float)
    return np.where(shape(x, y), 255, 0).astype(np.int32)


def coverage(shape, w, h):
    offsets = (np.arange(SUPER) + 0.5) / SUPER - 0.5
    total = np.zeros((h, w))
    y, x = np.mgrid[0:h, 0:w].astype(float)
    for oy in offsets:
        for ox in offsets:
            total += shape(x + ox, y + oy)
    return total * 255.0 / (SUPER * SUPER)


class Run:
    def __init__(self, probe, env, folder, diff_dir):
        self.probe, self.env, self.folder, self.diff_dir = probe, env, folder, diff_dir
        self.failures = 0
        self.count = 0

    def render(self, w, h, lines):
        self.count += 1
        script = os.path.join(self.folder, f"case{self.count}.txt")
        out = os.path.join(self.folder, f"case{self.count}.png")
        with open(script, "w") as f:
            f.write(f"size {w} {h}\n" + "\n".join(lines) + "\n")
        r = subprocess.run([self.probe, "render", script, out], capture_output=True, text=True,
                           env=self.env, check=False)
        if r.returncode != 0:
            raise RuntimeError(f"probe failed ({r.returncode}): {r.stderr.strip()}")
        with Image.open(out) as im:
            return np.asarray(im.convert("RGBA")).astype(np.int32), r.stdout

    def keep(self, name, ours, want):
        os.makedirs(self.diff_dir, exist_ok=True)
        base = os.path.join(self.diff_dir, name.replace(" ", "_"))
        Image.fromarray(np.clip(ours, 0, 255).astype(np.uint8), "L").save(base + "-ours.png")
        Image.fromarray(np.clip(want, 0, 255).astype(np.uint8), "L").save(base + "-numpy.png")
        Image.fromarray(np.clip(np.abs(ours - want) * 4, 0, 255).astype(np.uint8), "L").save(base + "-diff.png")
        print(f"    kept {base}-{{ours,numpy,diff}}.png")

    def exact(self, name, w, h, lines, shape, allowed=0, unsure=None):
        ours, _ = self.render(w, h, lines)
        want = aliased(shape, w, h)
        differs = ours[:, :, 3] != want
        note = ""
        if unsure is not None:
            y, x = np.mgrid[0:h, 0:w].astype(float)
            band = unsure(x, y)
            note = f", {int(np.count_nonzero(band & differs))} of {int(np.count_nonzero(band))} within 1/50 px of a curve"
            differs &= ~band
        wrong = int(np.count_nonzero(differs))
        ok = wrong <= allowed
        print(f"{name}: {wrong} pixels differ (allowed {allowed}{note}): {'ok' if ok else 'MISMATCH'}")
        if not ok:
            self.failures += 1
            self.keep(name, ours[:, :, 3], want)

    def close(self, name, w, h, lines, shape, worst=13, mean=1.0):
        ours, _ = self.render(w, h, lines)
        want = coverage(shape, w, h)
        diff = np.abs(ours[:, :, 3] - want)
        ok = diff.max() <= worst and diff.mean() <= mean
        print(f"{name}: worst {diff.max():.2f}/255, mean {diff.mean():.3f}/255: {'ok' if ok else 'MISMATCH'}")
        if not ok:
            self.failures += 1
            self.keep(name, ours[:, :, 3], want)


def aliased_cases(run):
    run.exact("fill rects", 40, 30, ["aa 0", f"fillrect 2 3 17 9 {WHITE}", f"fillrect 20 10 39 29 {WHITE}",
                                     f"fillrect 5 12 6 13 {WHITE}"],
              union(rect_inside(2, 3, 17, 9), rect_inside(20, 10, 39, 29), rect_inside(5, 12, 6, 13)))
    for width in (0, 1, 3, 5):
        hw = max(width, 1) / 2
        # The outline of l..r-1 x t..b-1: a stroke along the rectangle
        # (l, t)-(r-1, b-1).
        run.exact(f"outline w{width}", 40, 30, ["aa 0", f"drawrect 6 5 30 22 {WHITE} {width}"],
                  polygon_stroke([(6, 5), (29, 5), (29, 21), (6, 21)], hw))
        run.exact(f"lines w{width}", 40, 30,
                  ["aa 0", f"line 3 4 33 4 {WHITE} {width}", f"line 20 8 20 27 {WHITE} {width}",
                   f"line 36 25 8 25 {WHITE} {width}"],
                  union(segment_stroke((3, 4), (33, 4), hw, True), segment_stroke((20, 8), (20, 27), hw, True),
                        segment_stroke((36, 25), (8, 25), hw, True)))
    run.exact("diagonal w1", 40, 30, ["aa 0", f"line 3 2 35 27 {WHITE} 1"],
              segment_stroke((3, 2), (35, 27), 0.5, True), allowed=2)
    run.exact("diagonal w0", 40, 30, ["aa 0", f"line 2 26 30 3 {WHITE} 0"],
              segment_stroke((2, 26), (30, 3), 0.5, True), allowed=2)
    polygons = [
        ("fill polygon L", [(3, 3), (30, 3), (30, 10), (12, 10), (12, 26), (3, 26)]),
        ("fill polygon triangle", [(4, 25), (20, 4), (36, 25)]),
        ("fill polygon diamond", [(20, 2), (36, 14), (20, 27), (4, 14)]),
    ]
    for name, points in polygons:
        coords = " ".join(f"{x} {y}" for x, y in points)
        run.exact(name, 40, 30, ["aa 0", f"fillpolygon {WHITE} {coords}"],
                  union(polygon_even_odd(points), polygon_stroke(points, 0.5)))
    # Even sides keep every clamped corner diameter of the fills odd, so that
    # no pixel centre lies exactly on a corner's circle.
    for radius in range(0, 21):
        l, t, r, b = 3, 2, 41, 32
        w, h = r - l, b - t
        unsure = None
        if radius == 0:
            fill = rect_inside(l, t, r, b)
            outline = polygon_stroke([(l, t), (r - 1, t), (r - 1, b - 1), (l, b - 1)], 0.5)
        else:
            fill = round_rect_fill(l, t, w, h, diameter(radius, w, h))
            unsure = round_rect_corner_band(l, t, w, h, diameter(radius, w, h), 0.02)
            outline = round_rect_stroke(l, t, w - 1, h - 1, diameter(radius, w - 1, h - 1), 0.5)
        run.exact(f"fill round rect r{radius}", 44, 34, ["aa 0", f"fillroundrect {l} {t} {r} {b} {WHITE} {radius} 15"],
                  fill, unsure=unsure)
        run.exact(f"round rect r{radius}", 44, 34, ["aa 0", f"roundrect {l} {t} {r} {b} {WHITE} 1 {radius} 15"],
                  outline)


def antialiased_cases(run):
    run.close("fill ellipse", 50, 36, [f"fillellipse 3 4 46 33 {WHITE}"], ellipse_inside(3 + 21, 4 + 14, 21, 14))
    run.close("large fill ellipse", 130, 90, [f"fillellipse 4 3 126 88 {WHITE}"], ellipse_inside(64.5, 45, 60.5, 42))
    run.close("translated outline", 40, 40, ["origin 7 -3", f"ellipse 4 8 31 39 {WHITE} 1.5"],
              ellipse_stroke(7 + 17, -3 + 23, 13, 15, 0.75))
    run.close("fill circle", 40, 40, [f"fillellipse 5 5 36 36 {WHITE}"], ellipse_inside(20, 20, 15, 15))
    run.close("circle outline w1", 40, 40, [f"ellipse 4 4 37 37 {WHITE} 1"], ellipse_stroke(20, 20, 16, 16, 0.5))
    run.close("circle outline w4", 40, 40, [f"ellipse 6 6 35 35 {WHITE} 4"], ellipse_stroke(20, 20, 14, 14, 2))
    run.close("ellipse outline w2", 50, 36, [f"ellipse 3 4 46 33 {WHITE} 2"], ellipse_stroke(24, 18, 21, 14, 1))
    run.close("arc w3", 40, 40, [f"arc 5 5 36 36 30 200 {WHITE} 3"], arc_stroke(20, 20, 15, 30, 200, 1.5))
    run.close("arc negative w2", 40, 40, [f"arc 5 5 36 36 -20 -120 {WHITE} 2"], arc_stroke(20, 20, 15, -140, 120, 1))
    for radius in (3, 8, 20):
        l, t, r, b = 3, 2, 40, 31
        w, h = r - l - 1, b - t - 1
        d = diameter(radius, w, h)
        run.close(f"aa fill round rect r{radius}", 44, 34, [f"fillroundrect {l} {t} {r} {b} {WHITE} {radius} 15"],
                  round_rect_fill(l, t, w, h, d))
        run.close(f"aa round rect r{radius} w2", 44, 34, [f"roundrect {l} {t} {r} {b} {WHITE} 2 {radius} 15"],
                  round_rect_stroke(l, t, w, h, d, 1))
    run.close("thick diagonal", 40, 40, [f"line 4 6 34 30 {WHITE} 5"], segment_stroke((4, 6), (34, 30), 2.5, True))
    run.close("thick shallow", 40, 20, [f"line 2 5 37 12 {WHITE} 3.5"], segment_stroke((2, 5), (37, 12), 1.75, True))
    points = [(5, 30), (18, 5), (34, 28)]
    coords = " ".join(f"{x} {y}" for x, y in points)
    run.close("thick polygon", 40, 36, [f"polygon {WHITE} 4 {coords}"], polygon_stroke(points, 2))


def opacity_cases(run):
    rng = np.random.default_rng(0x54)
    source = rng.integers(0, 256, size=(12, 17, 4), dtype=np.uint8)
    source[0, :, 3] = 0
    source[1, :, 3] = 255
    path = os.path.join(run.folder, "source.png")
    Image.fromarray(source, "RGBA").save(path)
    for background, opacity in (("0xFF204060", 0.37), ("0x80C08020", 0.8), ("0xFF000000", 1.0)):
        ours, _ = run.render(20, 16, [f"fillrect 0 0 20 16 {background}", f"image {path} 2 3 -1 {opacity} 1 1"])
        value = int(background, 16)
        bg = np.zeros((16, 20, 4), np.uint8)
        bg[:, :] = [(value >> 16) & 255, (value >> 8) & 255, value & 255, value >> 24]
        faded = source.copy()
        faded[:, :, 3] = np.round(source[:, :, 3].astype(float) * opacity).astype(np.uint8)
        layer = np.zeros_like(bg)
        layer[3:15, 2:19] = faded
        want = np.asarray(Image.alpha_composite(Image.fromarray(bg, "RGBA"), Image.fromarray(layer, "RGBA")))
        want = want.astype(np.int32)
        visible = want[:, :, 3] > 0
        diff = np.abs(ours - want)
        diff[~visible] = 0
        worst = int(diff.max())
        ok = worst <= 2
        print(f"opacity {opacity} over {background}: worst {worst}: {'ok' if ok else 'MISMATCH'}")
        if not ok:
            run.failures += 1
            run.keep(f"opacity {opacity}", ours[:, :, 0], want[:, :, 0])


def text_cases(run, liberation):
    for face, file_name, size, text in [("Liberation Sans", "LiberationSans-Regular.ttf", 12, "Gain 12.5"),
                                        ("Liberation Sans", "LiberationSans-Regular.ttf", 17, "0123456789"),
                                        ("Liberation Serif", "LiberationSerif-Regular.ttf", 15, "Bass 3.25 dB")]:
        font = TTFont(os.path.join(liberation, file_name), lazy=True)
        cmap = font.getBestCmap()
        hmtx = font["hmtx"]
        exact = sum(hmtx[cmap[ord(c)]][0] for c in text) * size / font["head"].unitsPerEm
        _, out = run.render(4, 4, [f"font {size} 2 {face}", f"measure {text}"])
        got = int(out.split()[0])
        ok = got == int(exact + 0.5)
        print(f"measure {face} {size} px {text!r}: ours {got}, fonttools {exact:.3f}: {'ok' if ok else 'MISMATCH'}")
        run.failures += not ok


def main() -> int:
    probe, fonts_conf, liberation = sys.argv[1:4]
    env = dict(os.environ, FONTCONFIG_FILE=fonts_conf)
    with tempfile.TemporaryDirectory() as folder:
        diff_dir = sys.argv[4] if len(sys.argv) > 4 else os.path.join(tempfile.gettempdir(), "zqdraw-raster-diffs")
        run = Run(probe, env, folder, diff_dir)
        aliased_cases(run)
        antialiased_cases(run)
        opacity_cases(run)
        text_cases(run, liberation)
        return 1 if run.failures else 0


if __name__ == "__main__":
    sys.exit(main())
