"""The update notice on a real (virtual) X server.

Usage: check_notice_x11.py PROBE OUT_DIR

The probe's "notice" command opens the notice over an X11 editor window
of the product app; its picture is taken with ImageMagick's import into
OUT_DIR; xdotool presses "Remind Me Later", which must close it and put
the next reminder seven days ahead as an unsigned number.
"""
import os
import subprocess
import sys
import time


class Probe:
    def __init__(self, path):
        self.process = subprocess.Popen([path, 'notice'], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(self, line):
        self.process.stdin.write(line + '\n')
        self.process.stdin.flush()
        return self.process.stdout.readline().split()


def main():
    probe_path, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    probe = Probe(probe_path)
    failures = []
    try:
        ready = probe.process.stdout.readline().split()
        if len(ready) != 6 or ready[0] != 'ready':
            raise RuntimeError(f'probe said {ready!r}')
        window, later_x, later_y = ready[1:4]
        name = subprocess.run(['/usr/bin/xdotool', 'getwindowname', window], check=True, capture_output=True,
                              text=True).stdout.strip()
        if name != 'Ironwake: Vorn':
            failures.append(f'title {name!r}')
        probe.ask('sync')
        subprocess.run(['/usr/bin/import', '-window', window, os.path.join(out_dir, 'notice.png')], check=True)
        before = int(time.time())
        subprocess.run(['/usr/bin/xdotool', 'mousemove', '--window', window, later_x, later_y, 'click', '1'],
                       check=True)
        state = []
        for _ in range(50):
            probe.ask('sync')
            state = probe.ask('state')
            if state[:2] == ['showing', '0']:
                break
            time.sleep(0.05)
        after = int(time.time())
        if len(state) != 5 or state[1] != '0' or state[4] != 'uint32':
            failures.append(f'after Remind Me Later: {state!r}')
        elif not before + 604800 <= int(state[3]) <= after + 604800:
            failures.append(f'next reminder {state[3]}, not {before} + 604800')
    finally:
        try:
            probe.ask('quit')
        except BrokenPipeError:
            pass
        probe.process.wait(timeout=30)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
