"""The text item's word wrap against a greedy wrap measured with fonttools.

Usage: check_wrap.py PROBE LIBERATION_DIR PARAGRAPH

The 200-word paragraph, wrapped at 300 px in Liberation Mono 12 px by the
probe (a multi-line text item's layout), must break at the same words as a
greedy wrap that measures each candidate line as the sum of the glyphs'
advance widths from the font's hmtx table. Liberation Mono is monospaced
and has no kerning, so that measure is exact: every glyph advances 1229 of
2048 units, 7.2 px, and a line of 41 characters (295.2 px) fits where one
of 42 (302.4 px) does not; no rounding can move a break.
"""
import os
import subprocess
import sys

from fontTools.ttLib import TTFont

SIZE = 12
WIDTH = 300


def measure(font, text):
    cmap = font.getBestCmap()
    hmtx = font['hmtx']
    units = sum(hmtx[cmap[ord(c)]][0] for c in text)
    return units * SIZE / font['head'].unitsPerEm


def greedy(font, text):
    lines = []
    for paragraph in text.split('\n'):
        line = None
        for word in paragraph.split(' '):
            candidate = word if line is None else line + ' ' + word
            if line is None or measure(font, candidate) <= WIDTH:
                line = candidate
            else:
                lines.append(line)
                line = word
        lines.append(line)
    return lines


def main():
    probe, liberation, paragraph_path = sys.argv[1:4]
    text = open(paragraph_path, encoding='utf-8').read().rstrip('\n')
    words = len(text.split())
    if words != 200:
        print(f'the paragraph has {words} words, not 200')
        sys.exit(1)
    font = TTFont(os.path.join(liberation, 'LiberationMono-Regular.ttf'))
    # Its positioning table places combining marks only.
    gpos = font['GPOS'].table.FeatureList.FeatureRecord if 'GPOS' in font else []
    if 'kern' in font or any(record.FeatureTag == 'kern' for record in gpos):
        print('Liberation Mono has kerning here; the exact measure does not hold')
        sys.exit(1)
    want = greedy(font, text)
    got = subprocess.run([probe, 'wrap', 'Liberation Mono', str(SIZE), str(WIDTH)], input=text, text=True,
                         capture_output=True, check=True).stdout.split('\n')[:-1]
    if got != want:
        for k in range(max(len(got), len(want))):
            g = got[k] if k < len(got) else '(none)'
            w = want[k] if k < len(want) else '(none)'
            if g != w:
                print(f'line {k + 1}: item {g!r}\n        fonttools {w!r}')
        sys.exit(1)
    widest = max(measure(font, line) for line in want)
    print(f'{len(want)} lines break at the same words; the widest measures {widest:.1f} px of {WIDTH}')


if __name__ == '__main__':
    main()
