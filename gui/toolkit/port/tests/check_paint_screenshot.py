"""An X11 port's picture read back from the X server, under xvfb-run.

Usage: check_paint_screenshot.py PROBE OUT_DIR

The probe's "window" command shows a 400 x 300 port (see
paint_probe/paint_probe.cpp): a red panel with a 2-px light border, a green
panel, an 80 x 80 picture from the image database (yellow left half, blue
right half) and an overlay layer at opacity 128 holding a blue panel over
the red one and the black root. ImageMagick's import takes the window from
the server; convert reads six points with -format '%[pixel:p{x,y}]', which
must match the colours the tree was built with, the overlay as the
straight-alpha blend (within 1). The same points of the port's own
CaptureRect must be identical to the server's. Then xdotool moves a second
window over the port and away: the exposed area comes back from the port's
back buffer with no widget drawn again.
"""
import os
import re
import subprocess
import sys

RED = (200, 40, 40)
BORDER = (240, 240, 240)
GREEN = (40, 160, 60)
YELLOW = (0xFA, 0xC8, 0x14)
LIGHT_BLUE = (0x14, 0x78, 0xFA)
BLUE = (30, 30, 220)
BLACK = (0, 0, 0)
OPACITY = 128 / 255


def blend(top, bottom):
    return tuple(t * OPACITY + b * (1 - OPACITY) for t, b in zip(top, bottom))


# (point, expected colour); the overlay's blue panel is {150, 100, 300, 220}.
POINTS = [
    ((60, 60), RED),
    ((11, 80), BORDER),
    ((250, 50), GREEN),
    ((40, 200), YELLOW),
    ((80, 200), LIGHT_BLUE),
    ((170, 120), blend(BLUE, RED)),
    ((250, 180), blend(BLUE, BLACK)),
]

PIXEL = re.compile(r'^s?rgba?\((\d+),(\d+),(\d+)(?:,([\d.]+))?\)$')


def pixel(path, x, y):
    text = subprocess.run(['/usr/bin/convert', path, '-format', f'%[pixel:p{{{x},{y}}}]', 'info:'],
                          check=True, capture_output=True, text=True).stdout.strip()
    m = PIXEL.match(text)
    if not m:
        raise ValueError(f'unexpected pixel text {text!r}')
    return tuple(int(v) for v in m.group(1, 2, 3))


class Probe:
    def __init__(self, path):
        self.process = subprocess.Popen([path, 'window'], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def read(self):
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError('the probe ended early')
        return line.strip()

    def ask(self, command):
        self.process.stdin.write(command + '\n')
        self.process.stdin.flush()
        return self.read()

    def close(self):
        self.process.stdin.write('quit\n')
        self.process.stdin.flush()
        return self.process.wait(timeout=20)


def check_points(path, what, failures):
    seen = {}
    for (x, y), expected in POINTS:
        got = pixel(path, x, y)
        seen[(x, y)] = got
        if any(abs(g - e) > 1 for g, e in zip(got, expected)):
            failures.append(f'{what} at ({x}, {y}): {got}, expected {tuple(round(e) for e in expected)}')
    return seen


def main():
    probe_path, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    shot = os.path.join(out_dir, 'shot.png')
    own = os.path.join(out_dir, 'capture.png')
    restored = os.path.join(out_dir, 'restored.png')
    probe = Probe(probe_path)
    failures = []
    try:
        words = probe.read().split()
        if len(words) != 4 or words[0] != 'port' or words[2] != 'other':
            raise RuntimeError(f'unexpected greeting {words}')
        port, other = words[1], words[3]
        subprocess.run(['/usr/bin/import', '-window', port, shot], check=True)
        if probe.ask(f'capture {own}') != 'captured':
            raise RuntimeError('the probe could not capture')
        server = check_points(shot, 'server', failures)
        captured = check_points(own, 'capture', failures)
        for point, colour in server.items():
            if captured[point] != colour:
                failures.append(f'capture at {point}: {captured[point]}, the server shows {colour}')

        draws = probe.ask('draws')
        # Over the port, then away: the port sees the area exposed.
        subprocess.run(['/usr/bin/xdotool', 'windowmove', '--sync', other, '100', '50'], check=True)
        probe.ask('sync')
        # The port lies at the screen's origin; what covers it shows only on
        # the screen.
        covered = pixel_from_window('root', os.path.join(out_dir, 'covered.png'), 170, 120)
        if covered != (255, 255, 255):
            failures.append(f'the second window does not cover the port: {covered}')
        subprocess.run(['/usr/bin/xdotool', 'windowmove', '--sync', other, '2000', '2000'], check=True)
        probe.ask('sync')
        subprocess.run(['/usr/bin/import', '-window', port, restored], check=True)
        after = check_points(restored, 'restored', failures)
        for point, colour in server.items():
            if after[point] != colour:
                failures.append(f'restored at {point}: {after[point]}, before {colour}')
        if probe.ask('draws') != draws:
            failures.append('widgets were drawn again to restore the exposed area')
    finally:
        status = probe.close()
    if status != 0:
        failures.append(f'the probe exited with {status}')
    for failure in failures:
        print(failure)
    if failures:
        sys.exit(1)
    print(f'{len(POINTS)} points match on the server and in the capture; the exposed area came back undrawn')


def pixel_from_window(window, path, x, y):
    subprocess.run(['/usr/bin/import', '-window', window, path], check=True)
    return pixel(path, x, y)


if __name__ == '__main__':
    main()
