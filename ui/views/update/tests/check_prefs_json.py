"""The preferences dialog's file as python's json reads it.

Usage: check_prefs_json.py PROBE OUT_DIR

The probe's "prefs" command runs the dialog case by case and copies the
preferences file after each; json must find the exact types: integers
for the reference and the tuner type, booleans for mute and the drawer,
the folder as a string.
"""
import json
import os
import subprocess
import sys

EXPECTED = {
    'first': {'TunerReferenceFreq': 440, 'TunerType': 0, 'TunerMute': True, 'UtilityDrawerOpen': True},
    'reference': {'TunerReferenceFreq': 442},
    'fallback': {'TunerReferenceFreq': 440},
    'folder': {'TunerReferenceFreq': 440},
    'closed': {'TunerReferenceFreq': 440, 'TunerType': 0, 'TunerMute': True, 'UtilityDrawerOpen': True},
}


def main():
    probe, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    said = subprocess.run([probe, 'prefs', out_dir], check=True, capture_output=True, text=True).stdout.split('\n')
    folder = next(line[len('folder '):] for line in said if line.startswith('folder '))
    EXPECTED['folder']['UserIRPath'] = folder
    EXPECTED['closed']['UserIRPath'] = folder
    failures = []
    for name, keys in EXPECTED.items():
        if f'case {name}' not in said:
            failures.append(f'{name}: the probe did not get there ({said!r})')
            continue
        with open(os.path.join(out_dir, name + '.prefs'), encoding='utf-8') as f:
            stored = json.load(f)
        for key, value in keys.items():
            got = stored.get(key)
            # bool is an int to isinstance: the type itself must match.
            if type(got) is not type(value) or got != value:
                failures.append(f'{name}: {key} is {got!r} ({type(got).__name__}), not {value!r}')
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
