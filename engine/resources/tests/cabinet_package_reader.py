"""Reads a cabinet impulse-response package with numpy alone, from the
package layout, not from our code:

    0   9   b"`cabpkg@" and a zero byte
    12  4   entry count n            (every integer unsigned 32-bit LE)
    16  4   entry area offset A
    20  4n  entry offsets, relative to A
  an entry:
    12  40  cabinet key, zero-terminated ASCII
    52  4   data offset D, relative to the entry
    D       1680 responses x 2048 float32 LE, response
            r = mic*168 + distance*24 + position*2 + angle

A block without the magic is one entry at offset 0. Responses are stored
the way the cabinet block takes them, time-reversed; `response` gives them
in time order.
"""
import numpy as np

MAGIC = b"`cabpkg@\0"
MICS, DISTANCES, POSITIONS, ANGLES, TAPS = 10, 7, 12, 2, 2048
RESPONSES = MICS * DISTANCES * POSITIONS * ANGLES
GRID_BYTES = RESPONSES * TAPS * 4

# The distance axes (m) by cabinet index; positions 1..12, angles 0 and 45.
DISTANCE_AXES = {
    **dict.fromkeys((0, 11), (0.0, 1.1, 2.2, 3.1, 4.0, 4.8, 5.7)),
    **dict.fromkeys((3, 8), (0.0, 0.9, 1.8, 2.8, 3.8, 4.7, 5.7)),
    **dict.fromkeys((1, 2, 4, 5, 6, 7, 9, 10), (0.0, 0.6, 1.3, 2.4, 3.5, 4.6, 5.7)),
}


def u32(data, at):
    return int(np.frombuffer(data, dtype="<u4", count=1, offset=at)[0])


class Package:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        self.grids = {}  # key -> float32 array [mic, distance, position, angle, tap], time-reversed
        if self.data[:9] == MAGIC:
            n, area = u32(self.data, 12), u32(self.data, 16)
            entries = [area + u32(self.data, 20 + 4 * i) for i in range(n)]
        else:
            entries = [0]
        for start in entries:
            key = self.data[start + 12:start + 52].split(b"\0", 1)[0].decode("ascii")
            at = start + u32(self.data, start + 52)
            if at + GRID_BYTES > len(self.data):
                raise ValueError(f"the grid of {key} runs past the end of the package")
            grid = np.frombuffer(self.data, dtype="<f4", count=RESPONSES * TAPS, offset=at)
            self.grids[key] = grid.reshape(MICS, DISTANCES, POSITIONS, ANGLES, TAPS)

    def keys(self):
        return list(self.grids)

    def response(self, key, mic, distance, position, angle):
        """One response in time order, tap 0 first, as float64."""
        return self.grids[key][mic, distance, position, angle, ::-1].astype(np.float64)
