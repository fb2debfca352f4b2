"""The names a picker lists, against python's own reading of the folder.

Usage: check_picker_names.py PROBE

A folder made here holds files and folders of mixed case, dot-names, a
link to a folder and names the patterns do and do not match. For each
filter the probe's "list" command must print exactly what os.scandir
gives, without dot-names, folders first, each group sorted without case
(ties by the name itself), files kept when fnmatch.fnmatchcase matches one
of the patterns ("*.*" all), and in folder mode the folders alone.
"""
import fnmatch
import os
import subprocess
import sys
import tempfile

FILES = ['a.vorn', 'B.vorn', 'c.IWV', 'c.iwv', 'notes.txt', 'Zeta.vorn', 'zeta.Vorn', 'plain', '.hidden.vorn',
         'space name.vorn', 'ünï.vorn']
FOLDERS = ['Presets', 'presets2', '.git', 'Alpha']


def expected(folder, patterns, folders_only):
    dirs, files = [], []
    for entry in os.scandir(folder):
        if entry.name.startswith('.'):
            continue
        if entry.is_dir():
            dirs.append(entry.name)
        elif not folders_only and any(p in ('*.*', '*') or fnmatch.fnmatchcase(entry.name, p) for p in patterns):
            files.append(entry.name)
    key = lambda n: (n.lower(), n)
    return sorted(dirs, key=key) + ([] if folders_only else sorted(files, key=key))


def main():
    probe = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for name in FILES:
            with open(os.path.join(folder, name), 'w') as f:
                f.write(name)
        for name in FOLDERS:
            os.mkdir(os.path.join(folder, name))
        os.symlink(os.path.join(folder, 'Presets'), os.path.join(folder, 'linked'))
        for patterns, folders_only in ((['*.vorn', '*.iwv'], False), (['*.*'], False), (['*.txt'], False),
                                       (['*.vorn'], True)):
            args = [probe, 'list', folder, ';'.join(patterns)] + (['folders'] if folders_only else [])
            listed = subprocess.run(args, check=True, capture_output=True, text=True).stdout.splitlines()
            want = expected(folder, patterns, folders_only)
            if listed != want:
                failures.append(f'{patterns} folders_only={folders_only}: picker {listed} python {want}')
    for failure in failures:
        print('FAIL', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
