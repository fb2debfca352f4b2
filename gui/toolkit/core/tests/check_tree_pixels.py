"""Widget trees drawn by the probe, read back by ImageMagick.

Usage: check_tree_pixels.py PROBE OUT_DIR [CONVERT]

The probe's "tree" command writes its scenes as PNG files (see
probe_tree.cpp); ImageMagick's convert reads chosen pixels of each with
-format '%[pixel:p{x,y}]', and each must show the colour the scene puts
there: the fitted picture's edges, the two-pixel border ring, the
gradient's start and end corners, a later sibling over an earlier one.
"""
import os
import re
import subprocess
import sys

NONE = None  # fully transparent

PICTURE = (0x30, 0x70, 0xB0, 255)
FILL = (0x20, 0x60, 0xA0, 255)
BORDER = (0xD0, 0x40, 0x10, 255)
FIRST = (0xFA, 0x14, 0x14, 255)
LAST = (0x14, 0x14, 0xFA, 255)
A = (0xC8, 0x28, 0x28, 255)
B = (0x28, 0x28, 0xC8, 255)

EXPECTED = {
    # 100 x 50 fitted into 200 x 200: across the width at 50..150.
    'fitted.png': [((100, 49), NONE), ((100, 50), PICTURE), ((0, 100), PICTURE), ((199, 100), PICTURE),
                   ((100, 149), PICTURE), ((100, 150), NONE), ((0, 0), NONE), ((199, 199), NONE)],
    'border.png': [((0, 0), BORDER), ((1, 1), BORDER), ((39, 29), BORDER), ((38, 28), BORDER), ((20, 0), BORDER),
                   ((20, 1), BORDER), ((0, 15), BORDER), ((1, 15), BORDER), ((2, 2), FILL), ((37, 27), FILL),
                   ((20, 2), FILL), ((2, 15), FILL), ((37, 15), FILL), ((38, 15), BORDER)],
    # 0 degrees starts at the left edge; 135 at the top right corner and
    # ends at the bottom left one.
    'gradient0.png': [((0, 0), FIRST), ((0, 99), FIRST), ((99, 0), LAST), ((99, 99), LAST)],
    'gradient135.png': [((99, 0), FIRST), ((0, 99), LAST), ((90, 5), FIRST), ((5, 90), LAST)],
    # A drawn alone: B is drawn over it where they overlap, not beyond A.
    'siblings.png': [((20, 20), A), ((39, 39), A), ((40, 40), B), ((69, 69), B), ((30, 60), A), ((60, 30), A),
                     ((70, 70), NONE), ((80, 80), NONE), ((5, 5), NONE)],
}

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
    subprocess.run([probe, 'tree', out_dir], check=True)
    failures = []
    for name, points in EXPECTED.items():
        fmt = '\\n'.join(f'%[pixel:p{{{x},{y}}}]' for (x, y), _ in points)
        out = subprocess.run([convert, os.path.join(out_dir, name), '-format', fmt, 'info:'], check=True,
                             capture_output=True, text=True).stdout.split()
        if len(out) != len(points):
            sys.exit(f'{name}: {len(out)} pixels read for {len(points)} points: {out}')
        for ((x, y), want), text in zip(points, out):
            got = parse(text)
            ok = got[3] == 0 if want is NONE else got == want
            if not ok:
                failures.append(f'{name} ({x}, {y}): {text}, expected {"transparent" if want is NONE else want}')
    for f in failures:
        print(f)
    if failures:
        sys.exit(f'{len(failures)} pixels differ')
    print(f'{sum(len(p) for p in EXPECTED.values())} pixels as drawn')


if __name__ == '__main__':
    main()
