"""Draws product widgets to PNG files with the dump program and reads pixels
back with ImageMagick's convert at points the program reports.

Usage: check_pngs_convert.py <png_dump program>
"""

import json
import re
import subprocess
import sys
import tempfile

CONVERT = '/usr/bin/convert'


def pixel(path, x, y):
    text = subprocess.run([CONVERT, path, '-format', f'%[pixel:p{{{x},{y}}}]', 'info:'],
                          check=True, capture_output=True, text=True).stdout.strip()
    m = re.match(r'srgba?\(([\d.]+)%?,([\d.]+)%?,([\d.]+)%?(?:,([\d.]+))?\)', text)
    if not m:
        if text in ('none', 'transparent'):
            return (0, 0, 0, 0)
        raise SystemExit(f'{path} ({x},{y}): unreadable pixel "{text}"')
    r, g, b = (float(v) for v in m.groups()[:3])
    if '%' in text:
        r, g, b = (v * 255 / 100 for v in (r, g, b))
    a = float(m.group(4)) if m.group(4) is not None else 1.0
    return (round(r), round(g), round(b), round(a * 255) if a <= 1 else round(a))


def near(got, want, tolerance=2):
    return all(abs(g - w) <= tolerance for g, w in zip(got, want))


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        out = subprocess.run([sys.argv[1], folder], check=True, capture_output=True, text=True).stdout
        spots = json.loads(out)

        page = spots['page']
        half = [round(c / 2) for c in page['fill']] + [255]
        got = pixel(f'{folder}/page.png', page['x'], page['y'])
        if not near(got, half):
            failures.append(f'veil: {got}, want {half}')

        popup = spots['popup']
        x, y = popup['tip']
        fill = popup['fill'] + [255]
        got = pixel(f'{folder}/popup.png', x, y + 1)
        if not near(got, fill):
            failures.append(f'arrow tip: {got}, want {fill}')
        got = pixel(f'{folder}/popup.png', x - 6, y + 1)
        if got[3] != 0:
            failures.append(f'beside the tip: {got}, want transparent')

        slider = spots['slider']
        fill = slider['fill'] + [255]
        middle = slider['thumbMiddle']
        # The bar runs up to the thumb; the thumb covers it from its middle.
        got = pixel(f'{folder}/slider.png', slider['thumbLeft'] - 1, slider['y'])
        if not near(got, fill):
            failures.append(f'bar before the thumb: {got}, want {fill}')
        got = pixel(f'{folder}/slider.png', middle + 8, slider['y'])
        if got[3] != 0:
            failures.append(f'beyond the thumb: {got}, want transparent')
        got = pixel(f'{folder}/slider.png', slider['fillLeft'] + 3, slider['y'])
        if not near(got, fill):
            failures.append(f'bar start: {got}, want {fill}')
    print('\n'.join(failures) or 'all probed pixels as expected')
    return int(bool(failures))


if __name__ == '__main__':
    sys.exit(main())
