"""Ulvo's reverb decay as a host reads it: the built module's controller
turns plain seconds into the time formatter's texts."""
import subprocess
import sys

CASES = [
    (0.5, "500 ms"), (2.5, "2.500 s"), (12.4, "12 s"), (20.0, "20 s"),
    (0.9996, "1000 ms"), (1.0, "1.000 s"), (9.9996, "10.000 s"), (10.0, "10 s"),
]


def main():
    probe, bundle = sys.argv[1], sys.argv[2]
    out = subprocess.run([probe, bundle, "Hall of Glass - Decay"] + ["%r" % v for v, _ in CASES],
                         capture_output=True, text=True, check=True).stdout.splitlines()
    print(out[0])
    got = out[1:]
    want = [t for _, t in CASES]
    bad = [(v, g, w) for (v, w), g in zip(CASES, got) if g != w]
    assert len(got) == len(want) and not bad, bad or got
    print("%d texts as the host shows them" % len(got))


main()
