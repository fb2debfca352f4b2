"""A dialog of the dialog manager on a real (virtual) X server.

Usage: check_dialog_x11.py PROBE OUT_DIR

The probe opens an owner window and over it a dialog from a template with
the five control kinds of the update reminder (see probe/dialog_probe.cpp).
The dialog's window stays unmapped while its procedure initialises it and
shows afterwards.
xprop must name the owner in the dialog's WM_TRANSIENT_FOR. The OK button's
rectangle is converted here from its dialog units with the base units the
probe reports, rounding each edge as the system's conversion does; in the
window's picture taken by ImageMagick's import its 2-pixel black border
must lie exactly there. xdotool clicks OK and the probe must report
command 1 (clicked).
"""
import os
import re
import subprocess
import sys

OK_UNITS = (210, 66, 50, 14)  # x, y, cx, cy of item 1
BLACK = (0, 0, 0)
FACE = (0xF0, 0xF0, 0xF0)

PIXEL = re.compile(r'^s?rgba?\((\d+),(\d+),(\d+)(?:,([\d.]+))?\)$')


def mul_div(value, numerator, denominator):
    product = value * numerator
    half = denominator // 2
    return (product + half) // denominator if product >= 0 else -((-product + half) // denominator)


def ok_rect(base_x, base_y):
    x, y, cx, cy = OK_UNITS
    return (mul_div(x, base_x, 4), mul_div(y, base_y, 8), mul_div(x + cx, base_x, 4), mul_div(y + cy, base_y, 8))


def pixel(path, x, y):
    text = subprocess.run(['/usr/bin/convert', path, '-format', f'%[pixel:p{{{x},{y}}}]', 'info:'],
                          check=True, capture_output=True, text=True).stdout.strip()
    m = PIXEL.match(text)
    if not m:
        raise ValueError(f'unexpected pixel text {text!r}')
    return tuple(int(v) for v in m.group(1, 2, 3))


def main():
    probe, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    process = subprocess.Popen([probe, 'dialog'], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    failures = []
    try:
        # IsUnmapped: a window shown before its content is built would take
        # the clicks meant for that content.
        init = process.stdout.readline().split()
        if init != ['init', '0']:
            failures.append(f'while its procedure initialises it the dialog window is {init!r}, not unmapped (init 0)')
        ready = process.stdout.readline().split()
        if len(ready) != 5 or ready[0] != 'ready':
            raise RuntimeError(f'probe said {ready!r}')
        owner, dialog, base_x, base_y = int(ready[1]), int(ready[2]), int(ready[3]), int(ready[4])

        state = subprocess.run(['/usr/bin/xwininfo', '-id', str(dialog)], check=True, capture_output=True,
                               text=True).stdout
        if 'IsViewable' not in state:
            failures.append('the dialog window is not shown once initialised')

        transient = subprocess.run(['/usr/bin/xprop', '-id', str(dialog), 'WM_TRANSIENT_FOR'], check=True,
                                   capture_output=True, text=True).stdout
        m = re.search(r'window id # (0x[0-9a-fA-F]+)', transient)
        if not m or int(m.group(1), 16) != owner:
            failures.append(f'WM_TRANSIENT_FOR is {transient.strip()!r}, not the owner {owner:#x}')

        shot = os.path.join(out_dir, 'dialog.png')
        subprocess.run(['/usr/bin/import', '-window', str(dialog), shot], check=True)
        left, top, right, bottom = ok_rect(base_x, base_y)
        mid_y = (top + bottom) // 2
        mid_x = (left + right) // 2
        expected = [((left, mid_y), BLACK), ((left + 1, mid_y), BLACK), ((right - 1, mid_y), BLACK),
                    ((right - 2, mid_y), BLACK), ((mid_x, top), BLACK), ((mid_x, bottom - 1), BLACK),
                    ((left - 1, mid_y), FACE), ((right, mid_y), FACE), ((mid_x, top - 1), FACE)]
        for (x, y), colour in expected:
            got = pixel(shot, x, y)
            if got != colour:
                failures.append(f'pixel {x},{y} of the OK button ({left},{top},{right},{bottom}) is {got}, not {colour}')
        inside = pixel(shot, left + 2, top + 4)
        if inside == BLACK:
            failures.append(f'the border is wider than 2 pixels at {left + 2},{top + 4}')

        subprocess.run(['/usr/bin/xdotool', 'mousemove', '--window', str(dialog), str(left + 6), str(mid_y), 'click', '1'],
                       check=True)
        process.stdin.write('sync\n')
        process.stdin.flush()
        heard = []
        for _ in range(50):
            line = process.stdout.readline().strip()
            if not line:
                break
            heard.append(line)
            if line == 'command 1 0':
                break
            if line == 'synced':
                process.stdin.write('sync\n')
                process.stdin.flush()
        if 'command 1 0' not in heard:
            failures.append(f'the click on OK gave {heard!r}')
    finally:
        try:
            process.stdin.write('quit\n')
            process.stdin.flush()
        except BrokenPipeError:
            pass
        process.wait(timeout=20)
    if process.returncode != 0:
        failures.append(f'the probe ended with {process.returncode}')
    for failure in failures:
        print('FAIL', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
