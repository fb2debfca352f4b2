"""Reads the amp page's pictures back with ImageMagick's convert: with the
amp bypassed the page lies under black at alpha 128, so the mean of its area
is 127/255 (0.498) of the mean without, within 0.01.

Usage: check_amp_page_pngs.py <amp page dump program>
"""

import json
import subprocess
import sys
import tempfile

CONVERT = '/usr/bin/convert'
RATIO = 1.0 - 128.0 / 255.0


def mean(path, left, top, right, bottom):
    text = subprocess.run([CONVERT, path, '-crop', f'{right - left}x{bottom - top}+{left}+{top}', '+repage',
                           '-alpha', 'off', '-format', '%[fx:mean]', 'info:'],
                          check=True, capture_output=True, text=True).stdout.strip()
    return float(text)


def main():
    with tempfile.TemporaryDirectory() as folder:
        out = subprocess.run([sys.argv[1], folder], check=True, capture_output=True, text=True).stdout
        page = json.loads(out)['page']
        shown = mean(f'{folder}/amp.png', *page)
        bypassed = mean(f'{folder}/bypassed.png', *page)
    if shown <= 0.01:
        print(f'the page is black: mean {shown}')
        return 1
    ratio = bypassed / shown
    print(f'page {page}: mean {shown:.4f}, bypassed {bypassed:.4f}, ratio {ratio:.4f}')
    if abs(ratio - RATIO) > 0.01:
        print(f'FAIL: the ratio should be {RATIO:.3f} within 0.01')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
