"""The impulse-response picker's tree against python's own reading.

A folder is filled with WAV files made by sox (mono and stereo, 44.1 and
48 kHz, one named "x.WAV"), assets written by the asset container, hidden
and dot names, nested folders and a folder-only branch. Then:

- the tree's set of files and folders equals os.walk of the folder, with
  hidden names skipped and the IR endings compared case-sensitively;
- the premium flags equal python's reading of each .yir: its JSON header
  (schema, version, meta's premium and store number), its payload decoded
  with base64 (and zlib where it is compressed) against its "md5";
- ids run in pre-order without gaps.

Usage: check_ir_tree.py <mixer probe program>
"""

import base64
import hashlib
import json
import os
import subprocess
import sys
import tempfile
import zlib

SOX = '/usr/bin/sox'
ENDINGS = ('.wav', '.yqir', '.yir', '.aif', '.aiff')


def sox_ir(path, rate, channels):
    subprocess.run([SOX, '-n', '-r', str(rate), '-c', str(channels), '-b', '16', path,
                    'synth', '0.05', 'sine', '1000', 'fade', '0', '0.05', '0.04', 'vol', '0.5'], check=True)


def expected_tree(root):
    items = {}
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith('.')]
        for d in dirs:
            items[os.path.relpath(os.path.join(folder, d), root)] = True
        for f in files:
            if f.startswith('.'):
                continue
            dot = f.rfind('.')
            if dot > 0 and f[dot:] in ENDINGS:
                items[os.path.relpath(os.path.join(folder, f), root)] = False
    return items


def premium_by_python(path):
    with open(path, 'rb') as f:
        root = json.loads(f.read().decode('utf-8'))
    payload = base64.b64decode(root['encoded_data'])
    if isinstance(root.get('compression'), dict):
        payload = zlib.decompress(payload)
    if hashlib.md5(payload).hexdigest() != root['md5']:
        raise SystemExit(f'{path}: payload digest differs')
    if root.get('schema') != 'QvImpulseResponse' or root.get('version') != 1:
        return False
    meta = root.get('meta') or {}
    pbn = meta.get('pbn', 0)
    return meta.get('premium', 0) == 1 and 64000 <= pbn <= 73999


def main():
    probe = sys.argv[1]
    with tempfile.TemporaryDirectory() as root:
        for d in ('nested/deep', 'folders/only/here', 'folders/empty', '.hidden', 'with space'):
            os.makedirs(os.path.join(root, d), exist_ok=True)
        sox_ir(os.path.join(root, 'mono44.wav'), 44100, 1)
        sox_ir(os.path.join(root, 'stereo48.wav'), 48000, 2)
        sox_ir(os.path.join(root, 'nested', 'mono48.wav'), 48000, 1)
        sox_ir(os.path.join(root, 'with space', 'stereo44.wav'), 44100, 2)
        sox_ir(os.path.join(root, 'x.WAV'), 48000, 1)
        sox_ir(os.path.join(root, '.hidden.wav'), 48000, 1)
        sox_ir(os.path.join(root, '.hidden', 'inside.wav'), 48000, 1)
        sox_ir(os.path.join(root, 'nested', 'deep', 'a.aiff'), 48000, 1)
        with open(os.path.join(root, 'notes.txt'), 'w') as f:
            f.write('not an impulse response')
        subprocess.run([probe, 'assets', root], check=True)

        out = subprocess.run([probe, 'tree', root], check=True, capture_output=True, text=True).stdout
        lines = [json.loads(line) for line in out.splitlines() if line.startswith('{')]
        got = {line['path']: line['folder'] for line in lines}
        want = expected_tree(root)
        if got != want:
            raise SystemExit(f'tree differs:\n only in tree: {sorted(set(got) - set(want))}\n'
                             f' only in walk: {sorted(set(want) - set(got))}')
        ids = [line['id'] for line in lines]
        if ids != list(range(len(lines))):
            raise SystemExit(f'ids not in pre-order: {ids}')
        checked = 0
        for line in lines:
            path = os.path.join(root, line['path'])
            want_premium = not line['folder'] and line['path'].endswith('.yir') and premium_by_python(path)
            if line['premium'] != want_premium:
                raise SystemExit(f'{line["path"]}: premium {line["premium"]}, python reads {want_premium}')
            checked += line['path'].endswith('.yir')
        if checked < 6 or not any(line['premium'] for line in lines):
            raise SystemExit(f'too few assets checked: {checked}')
        print(f'{len(lines)} items, {checked} assets agree')


if __name__ == '__main__':
    main()
