"""The component's host state read with python's struct, as a host's
project keeps it: the variant's tag, a u32 equal to the stream's size - 8,
then the chunks {u32 tag, u32 version, u64 size}: module, globals, MIDI
assignments, slot A, slot B. A slot is a preset image whose values are
{u32 id, u32 kind, 4 value bytes} records."""

import struct

CHUNKS = [b"RHCP", b"VGCP", b"AMCP", b"ADCP", b"BDCP"]


def _value(raw):
    kind, = struct.unpack_from("<I", raw, 0)
    if kind == 1:
        return raw[4] != 0
    if kind == 2:
        return struct.unpack_from("<i", raw, 4)[0]
    if kind == 3:
        return struct.unpack_from("<f", raw, 4)[0]
    return raw[4:8]


def _image(raw):
    name = raw[22:150].split(b"\0", 1)[0].decode("utf-8", "replace")
    count, = struct.unpack_from("<I", raw, 150)
    values = {}
    for k in range(count):
        pid, = struct.unpack_from("<I", raw, 154 + 12 * k)
        values.setdefault(pid, _value(raw[158 + 12 * k:166 + 12 * k]))
    return name, values


class HostState:
    def __init__(self, stream):
        if len(stream) < 8:
            raise ValueError("a state of %d bytes" % len(stream))
        self.tag, length = struct.unpack_from("<4sI", stream, 0)
        if length != len(stream) - 8:
            raise ValueError("length %d for %d bytes" % (length, len(stream)))
        at, self.chunks = 8, {}
        for want in CHUNKS:
            tag, _version, size = struct.unpack_from("<4sIQ", stream, at)
            if tag != want:
                raise ValueError("chunk %r at %d, wanted %r" % (tag, at, want))
            self.chunks[tag] = stream[at + 16:at + 16 + size]
            at += 16 + size
        if at != len(stream):
            raise ValueError("the chunks end at %d of %d" % (at, len(stream)))
        g = self.chunks[b"VGCP"]
        self.slot = _value(g[8:16])  # 0 A, 1 B
        self.name, self.values = _image(self.chunks[b"BDCP" if self.slot == 1 else b"ADCP"])

    def __getitem__(self, pid):
        return self.values[pid]
