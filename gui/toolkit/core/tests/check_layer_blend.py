"""UI layers painted by the headless port, read back by ImageMagick.

Usage: check_layer_blend.py PROBE OUT_DIR [CONVERT]

overlay: a modal layer of opacity 128 on an opaque fill covers a root of a
known colour; every pixel read with convert's -format '%[pixel:p{x,y}]'
must be the straight-alpha blend of the fill over the root at 128/255,
within 1 per channel. fade: content half way through a 200 ms fade in; the
probe's opacity must be within 2 of 128, and the content's pixels the
blend at that opacity within 1, the root untouched around it.
"""
import os
import re
import subprocess
import sys

ROOT = (40, 80, 200)
LAYER = (220, 180, 40)
CONTENT = (250, 250, 250)

PIXEL = re.compile(r'^s?rgba?\((\d+),(\d+),(\d+)(?:,([\d.]+))?\)$')


def pixel(convert, path, x, y):
    text = subprocess.run([convert, path, '-format', f'%[pixel:p{{{x},{y}}}]', 'info:'],
                          check=True, capture_output=True, text=True).stdout.strip()
    m = PIXEL.match(text)
    if not m:
        raise ValueError(f'unexpected pixel text {text!r}')
    return tuple(int(v) for v in m.group(1, 2, 3))


def blend(top, bottom, alpha):
    return tuple(t * alpha + b * (1 - alpha) for t, b in zip(top, bottom))


def check(convert, path, points, expected, failures):
    for x, y in points:
        got = pixel(convert, path, x, y)
        if any(abs(g - e) > 1 for g, e in zip(got, expected)):
            failures.append(f'{os.path.basename(path)} ({x}, {y}): {got}, expected about '
                            f'{tuple(round(e, 1) for e in expected)}')


def main():
    probe, out_dir = sys.argv[1], sys.argv[2]
    convert = sys.argv[3] if len(sys.argv) > 3 else '/usr/bin/convert'
    os.makedirs(out_dir, exist_ok=True)
    failures = []

    subprocess.run([probe, 'overlay', out_dir], check=True)
    overlay = os.path.join(out_dir, 'overlay.png')
    check(convert, overlay, [(0, 0), (100, 50), (199, 99), (13, 87)], blend(LAYER, ROOT, 128 / 255), failures)

    out = subprocess.run([probe, 'fade', out_dir], check=True, capture_output=True, text=True).stdout
    opacity = int(re.search(r'opacity (\d+)', out).group(1))
    if abs(opacity - 128) > 2:
        failures.append(f'fade opacity half way: {opacity}, expected 128 within 2')
    fade = os.path.join(out_dir, 'fade.png')
    check(convert, fade, [(50, 25), (100, 50), (149, 74)], blend(CONTENT, ROOT, opacity / 255), failures)
    check(convert, fade, [(10, 10), (49, 50), (150, 50), (100, 80)], ROOT, failures)

    if failures:
        sys.exit('\n'.join(failures))
    print(f'overlay blended at 128/255; fade half way at opacity {opacity}')


if __name__ == '__main__':
    main()
