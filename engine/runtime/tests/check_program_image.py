#!/usr/bin/python3
"""Decodes the sample program image with struct alone, word by word as the
format's tables lay it out, and checks every field against the program the
sample describes. Nothing of the engine or the writer is used here.

usage: check_program_image.py SAMPLE_WRITER
"""
import os
import struct
import subprocess
import sys
import tempfile


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def check(cond, msg):
    if not cond:
        fail(msg)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "sample.prg")
        subprocess.run([sys.argv[1], path], check=True)
        data = open(path, "rb").read()
    check(len(data) % 4 == 0, "image is whole words")
    L = len(data) // 4
    w = struct.unpack("<%dI" % L, data)

    def words(off, n, what):
        check(0 <= off and off + n <= L, "%s lies inside the image (%d+%d of %d)" % (what, off, n, L))
        return w[off:off + n]

    def counted(off, what):
        check(off < L, what + " offset inside")
        n = w[off]
        check(off + n < L, what + " end inside")
        return list(w[off + 1:off + 1 + n])

    def f32(x):
        return struct.unpack("<f", struct.pack("<I", x))[0]

    # Header.
    h = words(0, 12, "header")
    check(h[0] == 3, "version 3")
    fixups_applied = h[1] & 2
    check(h[1] & 1 == 0, "not refused")
    check(fixups_applied, "flag bit 1: fix-ups to apply")

    # Port set-up tree: one entry staying on the port, with one child moving
    # to child port 2 and re-typing it as 50001.
    check(h[3] == 2, "set-up tree declares 2 entries")
    top = words(h[2], 4, "set-up root")
    check(top[0] == 0 and top[1] == 0 and top[3] == 1, "set-up root entry")
    child = words(top[2], 4, "set-up child")
    check(list(child) == [2, 50001, child[2], 0], "set-up child entry")

    # Id fix-ups: every slot holds the offset of a counted path.
    fix = words(h[4], 2 * h[5], "fix-up table")
    fixed = {}
    for k in range(h[5]):
        kind, slot = fix[2 * k], fix[2 * k + 1]
        check(kind in (1, 2), "fix-up kind")
        check(slot < L, "fix-up slot inside")
        fixed[slot] = (kind, counted(w[slot], "fix-up path"))
    check(len(fixed) == 3, "three fix-ups: two node arguments and a value binding handle")

    # Port bindings.
    pb = words(h[8], 2 * h[9], "port bindings")
    check(h[9] == 1, "one port binding")
    check(counted(pb[0], "binding port path") == [2], "binding port path")
    check(counted(pb[1], "binding instance path") == [1], "binding instance path")

    # Value bindings: {handle, id, value offset, flags}; value one word on.
    vb = words(h[10], 4 * h[11], "value bindings")
    check(h[11] == 2, "two value bindings")
    e0 = vb[0:4]
    check(h[10] in fixed and fixed[h[10]] == (1, [0]), "first binding's handle is a port fix-up of path [0]")
    check(e0[1] == 100 and e0[3] == 0, "first binding routes to inlet 100")
    check(w[e0[2]] == 1 and f32(words(e0[2] + 1, 1, "value")[0]) == 0.5, "first value 0.5 after its kind word")
    e1 = vb[4:8]
    check(e1[0] == 1 and e1[1] == 3 and e1[3] == 2, "second binding sets feature 3 of the root port")
    check(words(e1[2] + 1, 1, "value")[0] == 1, "second value 1")

    def description(off):
        d = words(off, 24, "description")
        return d

    def node_table(d):
        return [words(d[0] + 10 * k, 10, "node entry") for k in range(d[18])]

    def round8(n):
        return (n + 7) // 8 * 8

    def check_counts(d, nodes):
        check(d[13] == len(nodes) == d[18], "node count")
        check(d[12] == sum(round8(n[5]) for n in nodes), "state bytes cover the nodes in 8-byte steps")
        check(d[14] == d[16] + d[17] + sum(n[4] for n in nodes), "pointer slots: list heads and node outlets")
        check(d[15] == d[20] + d[21] + d[22], "link records: links and bindings")

    # Root instance.
    d = description(h[6])
    nodes = node_table(d)
    check_counts(d, nodes)
    check([n[2] for n in nodes] == [0, 1, 2], "node indices")
    check([n[3] for n in nodes] == [1, 10, 12], "node types")
    check([n[4] for n in nodes] == [0, 1, 2], "node outlets")
    check([n[5] for n in nodes] == [16, 8, 8], "node state bytes")
    check([n[6] for n in nodes] == [2, 0, 1], "argument counts")
    check([n[8] for n in nodes] == [0, 0, 1], "node flags")
    sink_args = words(nodes[0][0], 2, "sink arguments")
    check(fixed.get(nodes[0][0]) == (1, [2]), "sink's port argument is a port fix-up of path [2]")
    check(sink_args[1] == 0, "sink parameter 0")
    check(fixed.get(nodes[2][0]) == (2, [1]), "pass node's argument is an instance fix-up of path [1]")

    iv = words(d[2], 6 * d[19], "initial values")
    check(d[19] == 1 and iv[2] == 0 and iv[3] == 1 and w[iv[0]] == 7, "initial value 7 into node 0 index 1")
    ln = words(d[4], 4 * d[20], "links")
    check(d[20] == 2 and list(ln) == [1, 0, 0, 0, 2, 1, 1, 0], "links")
    ib = words(d[6], 4 * d[21], "inlet bindings")
    check(d[21] == 2 and list(ib) == [1, 0, 100, 0, 2, 1, 101, 0], "inlet bindings")
    ob = words(d[8], 4 * d[22], "outlet bindings")
    check(d[22] == 1 and list(ob) == [1, 0, 200, 0], "outlet bindings")
    check(d[16] == 3 and d[17] == 1, "inlet and outlet counts")

    # Children: a model with one node, and an empty slot with room reserved.
    check(d[23] == 2, "two children")
    ct = words(d[10], 16, "child table")
    m = ct[0:8]
    check(m[0] != 0, "model child has a description")
    md = description(m[0])
    mnodes = node_table(md)
    check_counts(md, mnodes)
    check([list(n[2:7]) for n in mnodes] == [[0, 10, 1, 5, 0]], "model node")
    check(md[23] == 0 and md[16] == 1 and md[17] == 0, "model tables")
    check(list(words(md[6], 4, "model inlet binding")) == [0, 0, 300, 0], "model inlet binding")
    check(list(m[2:8]) == [md[12], md[13], md[23], md[14], md[15], md[16] + md[17]],
          "model reservation covers exactly its description")
    s = ct[8:16]
    check(list(s) == [0, s[1], 64, 4, 1, 8, 6, 2], "empty slot: no description, the asked reservation")
    print("ok: %d words decoded" % L)


if __name__ == "__main__":
    main()
