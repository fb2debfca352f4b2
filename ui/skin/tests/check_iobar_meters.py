"""Reads the IO bar's meters back from the headless window's PNG with
ImageMagick: the last lit column of each bar lies where its level puts it,
within one pixel; the input's lamp is lit, the output's dark; the input's
label strip carries the zone band between -36 and -12 dB and the output's
none.

Usage: check_iobar_meters.py <iobar dump program>
"""

import json
import re
import subprocess
import sys
import tempfile

CONVERT = '/usr/bin/convert'
WELL = (0x1E, 0x1F, 0x1E)
LAMP_ON = (0xFF, 0x23, 0x00)
LAMP_OFF = (0x31, 0x1A, 0x19)
BAR_BACKGROUND = (0x2B, 0x25, 0x22)
ZONE = ((0x46, 0x3A, 0x34), 0x80)


def pixel(path, x, y):
    text = subprocess.run([CONVERT, path, '-format', f'%[pixel:p{{{x},{y}}}]', 'info:'],
                          check=True, capture_output=True, text=True).stdout.strip()
    m = re.match(r'srgba?\(([\d.]+)(%?),([\d.]+)%?,([\d.]+)%?', text)
    if not m:
        raise SystemExit(f'({x},{y}): unreadable pixel "{text}"')
    values = [float(m.group(1)), float(m.group(3)), float(m.group(4))]
    if m.group(2) == '%':
        values = [v * 255 / 100 for v in values]
    return tuple(round(v) for v in values)


def near(got, want, tolerance=3):
    return all(abs(g - w) <= tolerance for g, w in zip(got, want))


def over(colour, alpha, background):
    return tuple(round((c * alpha + b * (255 - alpha)) / 255) for c, b in zip(colour, background))


def check_meter(path, name, meter, lamp, zoned, failures):
    left, top, right, bottom = meter['element']
    y = (top + bottom) // 2
    length = right - left
    # Where the bar ends: just after its last lit column.
    end = left + (meter['dB'] + 60) / 60 * length
    # Probed around that place only: lit up to a column, then the well.
    probed = range(max(left, round(end) - 4), min(right, round(end) + 4))
    lit = [x for x in probed if not near(pixel(path, x, y), WELL)]
    last = max(lit) if lit else None
    if last is None or abs(last + 1 - end) > 1 or lit != list(range(probed.start, last + 1)):
        failures.append(f'{name}: last lit column {last}, want the bar to end at {end:.1f} +-1')

    lx = (meter['lamp'][0] + meter['lamp'][2]) // 2
    ly = (meter['lamp'][1] + meter['lamp'][3]) // 2
    got = pixel(path, lx, ly)
    if not near(got, lamp):
        failures.append(f'{name}: lamp {got}, want {lamp}')

    # The strip's last row inside the meter, below the label text.
    s_left, s_top, _, _ = meter['strip']
    row = s_top + 11
    low, high = meter['zone']
    band = over(ZONE[0], ZONE[1], BAR_BACKGROUND)
    for x in (s_left + low + 1, (2 * s_left + low + high) // 2, s_left + high - 2):
        got = pixel(path, x, row)
        want = band if zoned else BAR_BACKGROUND
        if not near(got, want):
            failures.append(f'{name}: strip at {x},{row} {got}, want {want}')
    for x in (s_left + low - 3, s_left + high + 2):
        got = pixel(path, x, row)
        if not near(got, BAR_BACKGROUND):
            failures.append(f'{name}: strip beside the zone at {x},{row} {got}, want {BAR_BACKGROUND}')


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        out = subprocess.run([sys.argv[1], folder], check=True, capture_output=True, text=True).stdout
        spots = json.loads(out)
        check_meter(spots['png'], 'input', spots['input'], LAMP_ON, True, failures)
        check_meter(spots['png'], 'output', spots['output'], LAMP_OFF, False, failures)
    print('\n'.join(failures) or 'all probed pixels as expected')
    return int(bool(failures))


if __name__ == '__main__':
    sys.exit(main())
