"""A native dialog held over its owner on a real (virtual) X server.

Usage: check_native_dialog_x11.py PROBE OUT_DIR

The probe's "native" command runs the dialog non-blocking over an X11
owner, its slider set by the program before it shows. xdotool clicks its check box (the dialog hears the user's change),
a command posted from another thread arrives, the owner is held while the
dialog is open; the picture is taken with ImageMagick's import into
OUT_DIR; then a click on OK ends it with 1 and frees the owner.
"""
import os
import subprocess
import sys


class Probe:
    def __init__(self, path):
        self.process = subprocess.Popen([path, 'native'], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def say(self, line):
        self.process.stdin.write(line + '\n')
        self.process.stdin.flush()

    def until_synced(self):
        """What the probe printed before it answered a sync."""
        self.say('sync')
        heard = []
        while True:
            line = self.process.stdout.readline().strip()
            if not line or line == 'synced':
                return heard
            heard.append(line)


def main():
    probe_path, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    probe = Probe(probe_path)
    failures = []
    try:
        # The probe sets the slider before it shows: the program's change.
        before = []
        ready = probe.process.stdout.readline().split()
        while ready and ready[0] != 'ready':
            before.append(' '.join(ready))
            ready = probe.process.stdout.readline().split()
        if len(ready) != 6:
            raise RuntimeError(f'probe said {ready!r}')
        if before != ['changed 20 program']:
            failures.append(f'before showing: {before!r}')
        window, check_x, check_y, ok_x, ok_y = ready[1:]
        subprocess.run(['/usr/bin/xdotool', 'mousemove', '--window', window, check_x, check_y, 'click', '1'],
                       check=True)
        heard = probe.until_synced()
        if heard != ['changed 10 user']:
            failures.append(f'the check box click gave {heard!r}')
        probe.say('post')
        heard = probe.until_synced()
        if heard != ['posted 3']:
            failures.append(f'the posted command gave {heard!r}')
        probe.say('owner')
        heard = probe.until_synced()
        if heard != ['owner held']:
            failures.append(f'while open: {heard!r}')
        subprocess.run(['/usr/bin/import', '-window', window, os.path.join(out_dir, 'native.png')], check=True)
        subprocess.run(['/usr/bin/xdotool', 'mousemove', '--window', window, ok_x, ok_y, 'click', '1'], check=True)
        heard = []
        for _ in range(50):
            heard += probe.until_synced()
            if heard:
                break
        probe.say('owner')
        heard += probe.until_synced()
        if heard != ['completed 1', 'owner enabled']:
            failures.append(f'OK gave {heard!r}')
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
