#!/usr/bin/python3
"""Writes seeds for the drag-and-drop fuzz targets into the folder given:
text/uri-lists with local files, escapes, comments, other schemes and
hosts, and private drag blocks of a few chunk counts and sizes.

Usage: drag_seeds.py FOLDER
"""

import os
import struct
import sys

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)

lists = [
    b"file:///srv/dnd/b%20file.wav\r\nfile:///srv/dnd/Gr%C3%BC%C3%9Fe.wav\r\nfile:///srv/dnd/a.wav\r\n",
    b"# comment\nfile://localhost/x\nhttp://x/y\nfile://host/z\nfile:///bad%zz\n",
    b"FILE:///a%00b\r\nfile:///c%41\r\nfile:///d%2",
]


def block(tag, chunks):
    return tag + struct.pack("<I", len(chunks)) + b"".join(struct.pack("<I", len(c)) for c in chunks) + b"".join(chunks)


blocks = [
    block(b"IFQZ", [b"/b/z.wav\0", b"/a/y.wav\0", b"/c/x.wav\0"]),
    block(b"Atst", [b"abc", b"12345"]),
    block(b"Atst", [b"", b"x"]),
    b"Atst\xff\xff\xff\xff",
]

for i, data in enumerate(lists + blocks):
    with open(os.path.join(folder, "seed-%d" % i), "wb") as f:
        f.write(data)
