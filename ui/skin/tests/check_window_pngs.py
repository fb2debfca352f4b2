"""Reads the editor window's pictures back with ImageMagick's convert at the
points the dump program reports: the learn-mode switch shows its learning
marker pure green when it is set, and not when it is clear.

Usage: check_window_pngs.py <window dump program>
"""

import json
import subprocess
import sys
import tempfile

CONVERT = '/usr/bin/convert'


def pixel(path, x, y):
    text = subprocess.run([CONVERT, path, '-format', f'%[fx:int(255*p{{{x},{y}}}.r+0.5)],'
                           f'%[fx:int(255*p{{{x},{y}}}.g+0.5)],%[fx:int(255*p{{{x},{y}}}.b+0.5)]', 'info:'],
                          check=True, capture_output=True, text=True).stdout.strip()
    return tuple(int(v) for v in text.split(','))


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
    print('\n'.join(failures) or 'the marker shows as it should')
    return int(bool(failures))


if __name__ == '__main__':
    sys.exit(main())
