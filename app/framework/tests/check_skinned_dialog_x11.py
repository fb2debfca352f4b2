"""A skinned dialog over an app window on a real (virtual) X server.

Usage: check_skinned_dialog_x11.py PROBE OUT_DIR

The probe's "skinned" command shows a 240 x 120 panel with OK and Cancel in
the empty frame a skinned dialog opens in (309 x 177 dialog units, far
larger). xwininfo reads the dialog's size (the panel's) and place (centred
over the app window); the picture goes to OUT_DIR through ImageMagick's
import; then xdotool's Escape, Return and clicks on Cancel and OK end it
with 2, 1, 2 and 1, the app window freed each time.
"""
import os
import re
import subprocess
import sys


class Probe:
    def __init__(self, path, folder):
        self.process = subprocess.Popen([path, 'skinned', folder], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)

    def say(self, line):
        self.process.stdin.write(line + '\n')
        self.process.stdin.flush()

    def ready(self):
        words = self.process.stdout.readline().split()
        if len(words) != 8 or words[0] != 'ready':
            raise RuntimeError(f'probe said {words!r}')
        return words[1:]

    def until_heard(self):
        """What the probe printed before a sync, asking until it says something."""
        heard = []
        for _ in range(50):
            self.say('sync')
            while True:
                line = self.process.stdout.readline().strip()
                if not line or line == 'synced':
                    break
                heard.append(line)
            if heard:
                break
        return heard


def geometry(window):
    text = subprocess.run(['/usr/bin/xwininfo', '-id', window], check=True, capture_output=True, text=True).stdout
    value = {key: int(re.search(rf'{key}:\s+(-?\d+)', text).group(1))
             for key in ('Absolute upper-left X', 'Absolute upper-left Y', 'Width', 'Height')}
    return value['Absolute upper-left X'], value['Absolute upper-left Y'], value['Width'], value['Height']


def xdotool(*args):
    subprocess.run(['/usr/bin/xdotool', *args], check=True)


def main():
    probe_path, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    probe = Probe(probe_path, out_dir)
    failures = []
    try:
        dialog, skin, ok_x, ok_y, cancel_x, cancel_y, owner = probe.ready()
        x, y, width, height = geometry(dialog)
        if (width, height) != (240, 120):
            failures.append(f'the dialog is {width} x {height}, not the panel\'s 240 x 120')
        ox, oy, ow, oh = geometry(owner)
        if abs((x + width // 2) - (ox + ow // 2)) > 1 or abs((y + height // 2) - (oy + oh // 2)) > 1:
            failures.append(f'the dialog at {x},{y} is not centred over the app window at {ox},{oy} {ow} x {oh}')
        subprocess.run(['/usr/bin/import', '-window', dialog, os.path.join(out_dir, 'skinned.png')], check=True)
        # Keys with the pointer over the panel, away from the buttons.
        endings = [('Escape', None, 'Escape', 2), ('Return', None, 'Return', 1), ('Cancel', 'cancel', None, 2),
                   ('OK', 'ok', None, 1)]
        for index, (name, button, key, result) in enumerate(endings):
            if index > 0:
                probe.say('show')
                dialog, skin, ok_x, ok_y, cancel_x, cancel_y, owner = probe.ready()
            if key:
                xdotool('mousemove', '--window', skin, '5', '5', 'key', key)
            else:
                at = (ok_x, ok_y) if button == 'ok' else (cancel_x, cancel_y)
                xdotool('mousemove', '--window', skin, *at, 'click', '1')
            heard = probe.until_heard()
            if heard != [f'completed {result} owner enabled']:
                failures.append(f'{name} gave {heard!r}')
    finally:
        try:
            probe.say('quit')
        except BrokenPipeError:
            pass
        probe.process.wait(timeout=20)
    if probe.process.returncode != 0:
        failures.append(f'the probe ended with {probe.process.returncode}')
    for failure in failures:
        print('FAIL', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
