"""A table's sort against python's sorted().

Usage: check_table_sort.py PROBE

200 generated labels, numbers (some negative, some repeated) and words
(some differing from others only in case, so that stability shows), go to
the probe's "sort" as the rows of a table whose comparator puts numbers
first by value and words after them ignoring ASCII case. The rows after
choosing the sort column must be exactly sorted(labels, key) and after
pressing it again sorted(labels, key, reverse=True): both sorts are
stable, so rows that compare equal keep their first order.
"""
import random
import re
import subprocess
import sys

WORDS = ['amp', 'Amp', 'AMP', 'cabinet', 'Cabinet', 'drive', 'echo', 'Echo', 'fuzz', 'gain', 'tone', 'Tone',
         'reverb', 'wah', 'Wah', 'zeta', 'bass', 'Bass', 'mid', 'treble']


def key(label):
    if re.fullmatch(r'-?[0-9]+', label):
        return (0, int(label), '')
    return (1, 0, label.lower())


def labels():
    rng = random.Random(79)
    out = []
    for _ in range(200):
        kind = rng.random()
        if kind < 0.45:
            out.append(str(rng.randint(-500, 500)))
        elif kind < 0.55:
            out.append(str(rng.choice([7, 42, -3])))
        else:
            word = rng.choice(WORDS)
            out.append(word + (str(rng.randint(1, 3)) if rng.random() < 0.3 else ''))
    return out


def main():
    probe = sys.argv[1]
    rows = labels()
    out = subprocess.run([probe, 'sort'], input=''.join(r + '\n' for r in rows), check=True,
                         capture_output=True, text=True).stdout.split('\n')
    if out[-1] == '':
        out.pop()
    if len(out) != 2 * len(rows) + 2 or out[0] != 'ascending' or out[len(rows) + 1] != 'descending':
        print(f'the probe printed {len(out)} lines, not two titled blocks of {len(rows)}')
        sys.exit(1)
    ascending = out[1:len(rows) + 1]
    descending = out[len(rows) + 2:]
    failures = []
    if ascending != sorted(rows, key=key):
        failures.append('ascending differs from sorted()')
    if descending != sorted(rows, key=key, reverse=True):
        failures.append('descending differs from sorted(reverse=True)')
    for failure in failures:
        print(failure)
    if failures:
        sys.exit(1)
    print(f'{len(rows)} rows sorted as python sorts them, both ways, equal rows in their first order')


if __name__ == '__main__':
    main()
