#!/usr/bin/python3
"""Writes the product's legal text: our notice, then, for every library and
font the product ships or links, a heading and the notice and licence that
its Debian package carries (/usr/share/doc/PACKAGE/copyright), paragraphs
separated by blank lines.

    make_legal.py NOTICE OUT "Heading=package" ...

A package without its copyright file stops the run, naming it."""

import os
import sys


def main():
    notice, out, *pairs = sys.argv[1:]
    with open(notice, encoding="utf-8") as f:
        parts = [f.read().strip()]
    for pair in pairs:
        heading, _, package = pair.partition("=")
        path = os.path.join("/usr/share/doc", package, "copyright")
        if not os.path.isfile(path):
            sys.exit(f"make_legal: {path} is missing: install {package} (scripts/setup)")
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read().strip()
        parts.append(f"{heading}\n\n{text}")
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("\n\n\n".join(parts) + "\n")
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
