#!/usr/bin/python3
"""QvFile, the memory file and the folder listing against python and the
system's tools: files python writes read back with the right bytes, copies
made through the library compare equal under cmp, and the recursive listing
of a tree matches find's walk of it, entry by entry and in the same order.

Usage: check_files.py PROBE
"""
import os
import random
import subprocess
import sys
import tempfile
import zlib

SIZES = [0, 1, 4095, 4096, 4097, 7919, 65537, (1 << 20) + 3]
MODES = ["whole", "stream", "memory"]


def probe(*args):
    return subprocess.run([sys.argv[1], *args], check=True, capture_output=True, text=True).stdout


def check_files(folder, rng):
    failures = 0
    for size in SIZES:
        data = rng.randbytes(size)
        source = os.path.join(folder, f"source-{size}.bin")
        with open(source, "wb") as out:
            out.write(data)
        got = probe("file-crc32", source).split()
        want = [str(size), f"{zlib.crc32(data):08x}"]
        if got != want:
            print(f"FAIL: read back {size} bytes: probe {got}, python {want}")
            failures += 1
        for mode in MODES:
            target = os.path.join(folder, f"copy-{mode}-{size}.bin")
            # An older, longer file in the way must be replaced, not mixed in.
            with open(target, "wb") as out:
                out.write(b"\xff" * (size + 1000))
            probe("file-copy", mode, source, target)
            if subprocess.run(["cmp", source, target]).returncode != 0:
                print(f"FAIL: {mode} copy of {size} bytes differs")
                failures += 1
    return failures


def make_tree(root, rng):
    """Nested folders with files, hidden entries, odd names and links."""
    folders = [root]
    names = ["plain", "with space", "\u00e9t\u00e9", "UPPER.txt", "a.b.c", ".hidden", ".hidden-dir", "x" * 120]
    for depth in range(4):
        for parent in list(folders):
            for index in range(rng.randint(3, 6)):
                name = f"{rng.choice(names)}-{depth}-{index}"
                path = os.path.join(parent, name)
                if rng.random() < 0.5:
                    os.mkdir(path)
                    folders.append(path)
                else:
                    with open(path, "wb") as out:
                        out.write(rng.randbytes(rng.randint(0, 64)))
    # Links: a cycle back to the top, one to a file, one to nothing.
    os.symlink(root, os.path.join(folders[-1], "loop"))
    os.symlink(os.path.join(root, "nowhere"), os.path.join(root, "dangling"))
    some_file = next(os.path.join(d, n) for d in folders for n in os.listdir(d)
                     if os.path.isfile(os.path.join(d, n)) and not os.path.islink(os.path.join(d, n)))
    os.symlink(some_file, os.path.join(root, "to-a-file"))
    os.mkfifo(os.path.join(root, "fifo"))


def check_listing(folder, rng):
    root = os.path.join(folder, "tree")
    os.mkdir(root)
    make_tree(root, rng)
    found = subprocess.run(["find", root, "-mindepth", "1", "-name", ".*", "-prune", "-o", "-printf", "%Y %p\n"],
                           check=True, capture_output=True, text=True).stdout.splitlines()
    want = [("d" if line[0] == "d" else "f") + line[1:] for line in found]
    got = probe("list", root).splitlines()
    if got != want:
        print(f"FAIL: listing of {len(want)} entries differs from find")
        for line in sorted(set(got) ^ set(want))[:20]:
            print(("  only probe: " if line in got else "  only find:  ") + line)
        if set(got) == set(want):
            print("  same entries, in another order")
        return 1
    print(f"ok: listing matches find over {len(want)} entries")
    return 0


def main():
    rng = random.Random(0xF11E5)
    with tempfile.TemporaryDirectory() as folder:
        failures = check_files(folder, rng)
        if not failures:
            print(f"ok: {len(SIZES)} sizes read back and copied {len(MODES)} ways, cmp equal")
        failures += check_listing(folder, rng)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
