"""A root repainted through its window port, read back by ImageMagick.

Usage: check_root_paint.py PROBE OUT_DIR [CONVERT]

The probe's "root" command paints a 300 x 200 root whole with PaintRect and
writes root.png (see probe_root.cpp). ImageMagick's convert reads chosen
pixels with -format '%[pixel:p{x,y}]': the later of two overlapping
siblings is on top, the disabled panel and its child lie under the panel's
grey of alpha 0x40 (each channel within 1 of the source-over blend), and
the resize grip's image fills the bottom right corner over the background.
"""
import os
import re
import subprocess
import sys

BACKGROUND = (0, 0, 0)
A = (0xC8, 0x28, 0x28)
B = (0x28, 0x28, 0xC8)
PANEL = (0x3C, 0x8C, 0x3C)
CHILD = (0xFF, 0xFF, 0xFF)
GRIP = (0xE0, 0xC0, 0x20)
DIM = (0x80, 0x80, 0x80)
DIM_ALPHA = 0x40 / 255


def dimmed(colour):
    return tuple(c * (1 - DIM_ALPHA) + d * DIM_ALPHA for c, d in zip(colour, DIM))


# (point, expected opaque colour, tolerance per channel)
EXPECTED = [
    ((40, 40), A, 0), ((79, 59), A, 0), ((139, 59), A, 0), ((30, 110), A, 0),
    ((80, 60), B, 0), ((139, 119), B, 0), ((100, 80), B, 0), ((199, 159), B, 0), ((150, 140), B, 0),
    ((10, 10), BACKGROUND, 0), ((200, 160), BACKGROUND, 0), ((70, 150), BACKGROUND, 0),
    ((215, 25), dimmed(PANEL), 1), ((289, 119), dimmed(PANEL), 1), ((225, 100), dimmed(PANEL), 1),
    ((230, 40), dimmed(CHILD), 1), ((269, 79), dimmed(CHILD), 1), ((250, 60), dimmed(CHILD), 1),
    ((205, 50), BACKGROUND, 0), ((250, 125), BACKGROUND, 0),
    ((284, 184), GRIP, 0), ((299, 199), GRIP, 0), ((291, 192), GRIP, 0),
    ((283, 183), BACKGROUND, 0), ((283, 199), BACKGROUND, 0), ((299, 183), BACKGROUND, 0),
]

PIXEL = re.compile(r'^s?rgba?\((\d+),(\d+),(\d+)(?:,([\d.]+))?\)$')


def parse(text):
    m = PIXEL.match(text)
    if not m:
        raise ValueError(f'unexpected pixel text {text!r}')
    r, g, b = (int(v) for v in m.group(1, 2, 3))
    a = round(float(m.group(4)) * 255) if m.group(4) is not None else 255
    return r, g, b, a


def main():
    probe, out_dir = sys.argv[1], sys.argv[2]
    convert = sys.argv[3] if len(sys.argv) > 3 else '/usr/bin/convert'
    os.makedirs(out_dir, exist_ok=True)
    subprocess.run([probe, 'root', out_dir], check=True)
    path = os.path.join(out_dir, 'root.png')
    size = subprocess.run([convert, path, '-format', '%w %h', 'info:'], check=True, capture_output=True,
                          text=True).stdout.split()
    if size != ['300', '200']:
        sys.exit(f'root.png is {" x ".join(size)}, expected 300 x 200')
    fmt = '\\n'.join(f'%[pixel:p{{{x},{y}}}]' for (x, y), _, _ in EXPECTED)
    out = subprocess.run([convert, path, '-format', fmt, 'info:'], check=True, capture_output=True,
                         text=True).stdout.split()
    if len(out) != len(EXPECTED):
        sys.exit(f'{len(out)} pixels read for {len(EXPECTED)} points: {out}')
    failures = []
    for ((x, y), want, tolerance), text in zip(EXPECTED, out):
        got = parse(text)
        ok = got[3] == 255 and all(abs(g - w) <= tolerance for g, w in zip(got[:3], want))
        if not ok:
            shown = tuple(round(w, 2) for w in want)
            failures.append(f'({x}, {y}): {text}, expected opaque {shown} within {tolerance}')
    for f in failures:
        print(f)
    if failures:
        sys.exit(f'{len(failures)} pixels differ')
    print(f'{len(EXPECTED)} pixels as painted')


if __name__ == '__main__':
    main()
