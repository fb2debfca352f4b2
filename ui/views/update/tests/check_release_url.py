"""OK on the update notice opens the release page in the desktop's opener.

Usage: check_release_url.py PROBE STUB_DIR

The recording xdg-open of STUB_DIR stands first on PATH; python's
urllib.parse must find an https address with the path
"/software/readeula.html" and the query {"rid": ["123"]}, and the reminder
must be the integer 0.
"""
import os
import subprocess
import sys
import tempfile
import time
import urllib.parse


def main():
    probe, stub = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, 'xdg-open.log')
        env = dict(os.environ, PATH=stub + ':' + os.environ.get('PATH', ''), IW_XDG_OPEN_LOG=log)
        said = subprocess.run([probe, 'open'], check=True, capture_output=True, text=True, env=env).stdout.split()
        failures = []
        if said != ['reminder', '0', 'int32']:
            failures.append(f'the probe said {said!r}')
        for _ in range(500):
            if os.path.exists(log) and open(log, encoding='utf-8').read().endswith('--\n'):
                break
            time.sleep(0.01)
        calls = open(log, encoding='utf-8').read().split('--\n')[:-1] if os.path.exists(log) else []
        if len(calls) != 1 or len(calls[0].splitlines()) != 1:
            failures.append(f'the opener got {calls!r}')
        else:
            url = urllib.parse.urlsplit(calls[0].strip())
            if url.scheme != 'https' or not url.netloc:
                failures.append(f'not an https address: {calls[0]!r}')
            if url.path != '/software/readeula.html':
                failures.append(f'path {url.path!r}')
            if urllib.parse.parse_qs(url.query) != {'rid': ['123']}:
                failures.append(f'query {url.query!r}')
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
