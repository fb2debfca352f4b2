"""Reads the cabinet area back from the view rig's PNGs with ImageMagick.

- The left pad's thumb, alone on a black page: its drawn pixels, placed
  against those of its frame painted alone, put the thumb's hot spot where
  the pad's margin plus the value's pixel offset predicts, within a pixel.
- The cabinet picture on a black page: with channel 1 on an impulse
  response the left half's mean is half of what it is with neither channel
  on one (within 0.02); the right half does not change.

Usage: check_cab_pngs.py <cabinet probe program>
"""

import json
import re
import subprocess
import sys
import tempfile

CONVERT = '/usr/bin/convert'


def magick(*args):
    return subprocess.run([CONVERT, *args], check=True, capture_output=True, text=True).stdout.strip()


def trim_box(path, crop=None):
    """The bounding box of the pixels that are not black: (x, y, w, h)."""
    args = [path]
    if crop:
        x, y, w, h = crop
        args += ['-crop', f'{w}x{h}+{x}+{y}', '+repage']
    text = magick(*args, '-alpha', 'off', '-fuzz', '1%', '-format', '%@', 'info:')
    m = re.fullmatch(r'(\d+)x(\d+)\+(\d+)\+(\d+)', text)
    if not m:
        raise SystemExit(f'{path}: unreadable trim box "{text}"')
    w, h, x, y = map(int, m.groups())
    return x, y, w, h


def mean(path, x, y, w, h):
    return float(magick(path, '-crop', f'{w}x{h}+{x}+{y}', '+repage', '-alpha', 'off', '-format', '%[fx:mean]',
                        'info:'))


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        out = subprocess.run([sys.argv[1], 'dump', folder], check=True, capture_output=True, text=True).stdout
        where = json.loads(out)

        # The frame alone: where its pixels begin inside the frame.
        fx, fy, fw, fh = trim_box(where['thumb_alone'])
        left, top, right, bottom = where['pad']
        px, py, pw, ph = trim_box(where['thumb_page'], (left, top, right - left, bottom - top))
        if (pw, ph) != (fw, fh):
            failures.append(f'thumb drawn {pw}x{ph}, its frame alone {fw}x{fh}')
        # The frame's top-left on the page, then its hot spot.
        spot_x = left + px - fx + where['hot_spot'][0]
        spot_y = top + py - fy + where['hot_spot'][1]
        want_x, want_y = where['spot']
        if abs(spot_x - want_x) > 1 or abs(spot_y - want_y) > 1:
            failures.append(f'hot spot at ({spot_x}, {spot_y}), predicted ({want_x}, {want_y})')

        left, top, right, bottom = where['picture']
        half = (right - left) // 2
        h = bottom - top
        none_l = mean(where['cab_none'], left, top, half, h)
        none_r = mean(where['cab_none'], left + half, top, right - left - half, h)
        ir_l = mean(where['cab_left_ir'], left, top, half, h)
        ir_r = mean(where['cab_left_ir'], left + half, top, right - left - half, h)
        if none_l < 0.05:
            failures.append(f'the picture is nearly black ({none_l:.3f}): nothing to compare')
        if abs(ir_l - none_l / 2) > 0.02:
            failures.append(f'left half on IR {ir_l:.3f}, want half of {none_l:.3f}')
        if abs(ir_r - none_r) > 0.02:
            failures.append(f'right half {ir_r:.3f} with channel 1 on IR, {none_r:.3f} without')
        print(f'hot spot ({spot_x}, {spot_y}) predicted ({want_x}, {want_y}); '
              f'left {none_l:.3f} -> {ir_l:.3f}, right {none_r:.3f} -> {ir_r:.3f}')

    for f in failures:
        print('FAIL:', f)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
