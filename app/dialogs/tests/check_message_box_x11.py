"""An asynchronous OK/Cancel box with a check box on a real (virtual) X server.

Usage: check_message_box_x11.py PROBE OUT_DIR

The probe's "box" command shows the box over an X11 owner and prints the
check box's centre. xdotool clicks the check box and presses Return; the
box's delegate must hear OK (0) with the check box checked. The window's
picture (taken by ImageMagick's import after the click) is kept in OUT_DIR.
"""
import os
import subprocess
import sys


def main():
    probe, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    process = subprocess.Popen([probe, 'box'], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    failures = []
    heard = []
    try:
        ready = process.stdout.readline().split()
        if len(ready) != 4 or ready[0] != 'ready':
            raise RuntimeError(f'probe said {ready!r}')
        box, x, y = ready[1], ready[2], ready[3]
        subprocess.run(['/usr/bin/xdotool', 'mousemove', '--window', box, x, y, 'click', '1'], check=True)
        process.stdin.write('sync\n')
        process.stdin.flush()
        if process.stdout.readline().strip() != 'synced':
            failures.append('no answer to sync')
        subprocess.run(['/usr/bin/import', '-window', box, os.path.join(out_dir, 'box.png')], check=True)
        subprocess.run(['/usr/bin/xdotool', 'key', 'Return'], check=True)
        for _ in range(50):
            process.stdin.write('sync\n')
            process.stdin.flush()
            line = process.stdout.readline().strip()
            if not line:
                break
            if line != 'synced':
                heard.append(line)
                break
        if heard != ['box 42 0 checked']:
            failures.append(f'the delegate heard {heard!r}')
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
