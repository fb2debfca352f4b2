"""Reads the editor window's pictures back with ImageMagick's convert at the
points the dump program reports: the learn-mode switch shows its learning
marker pure green when it is set, and not when it is clear; each page
button's label lies whole and centred in its button.

Usage: check_window_pngs.py <window dump program>
"""

import json
import re
import subprocess
import sys
import tempfile

CONVERT = '/usr/bin/convert'


def pixel(path, x, y):
    text = subprocess.run([CONVERT, path, '-format', f'%[fx:int(255*p{{{x},{y}}}.r+0.5)],'
                           f'%[fx:int(255*p{{{x},{y}}}.g+0.5)],%[fx:int(255*p{{{x},{y}}}.b+0.5)]', 'info:'],
                          check=True, capture_output=True, text=True).stdout.strip()
    return tuple(int(v) for v in text.split(','))


def region(path, left, top, right, bottom):
    """The pixels of a rectangle as {(x, y): (r, g, b)} in window coordinates."""
    text = subprocess.run([CONVERT, path, '-crop', f'{right - left}x{bottom - top}+{left}+{top}', '+repage',
                           '-depth', '8', 'txt:-'], check=True, capture_output=True, text=True).stdout
    pixels = {}
    for line in text.splitlines()[1:]:
        m = re.match(r'(\d+),(\d+): \((\d+),(\d+),(\d+)', line)
        if m:
            x, y, r, g, b = (int(v) for v in m.groups())
            pixels[(left + x, top + y)] = (r, g, b)
    return pixels


def label_faults(path, button):
    """The label's ink, in the rows of the button's middle, away from its
    frame: it must not touch the band's ends (cut off) and must be centred."""
    left, top, right, bottom = button
    band = (left + 4, top + 8, right - 4, bottom - 8)
    pixels = region(path, *band)
    face = pixels[(band[0], (band[1] + band[3]) // 2)]
    ink = sorted({x for (x, _), c in pixels.items() if max(abs(a - b) for a, b in zip(c, face)) > 40})
    if not ink:
        return [f'page button {button}: no label']
    faults = []
    if ink[0] <= band[0] + 1 or ink[-1] >= band[2] - 2:
        faults.append(f'page button {button}: label from {ink[0]} to {ink[-1]}, cut at the edge')
    middle = (ink[0] + ink[-1]) / 2
    if abs(middle - (left + right) / 2) > 3:
        faults.append(f'page button {button}: label centred at {middle}, the button at {(left + right) / 2}')
    return faults


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        out = subprocess.run([sys.argv[1], folder], check=True, capture_output=True, text=True).stdout
        marker = json.loads(out)['marker']
        x, y = marker['x'], marker['y']
        got = pixel(f'{folder}/learning.png', x, y)
        if got != (0, 255, 0):
            failures.append(f'marker set: {got} at ({x}, {y}), want pure green')
        got = pixel(f'{folder}/window.png', x, y)
        if got == (0, 255, 0):
            failures.append(f'marker clear: {got} at ({x}, {y}), want the face')
        for button in json.loads(out)['pages']:
            failures += label_faults(f'{folder}/window.png', button)
    print('\n'.join(failures) or 'the marker and the page labels show as they should')
    return int(bool(failures))


if __name__ == '__main__':
    sys.exit(main())
