"""The second-order designs of the engine's filter block, written out again
from their formulas, for scipy to give the responses the models' filters
must have."""
import numpy as np

RATE = 48000.0


def biquad(kind, fc, gain_db=0.0, q=0.7071, rate=RATE):
    """(b, a) of the block's design `kind` at fc, with its clamps."""
    fc = min(max(fc, 1.0), rate / 2 - 1000)
    gain_db = min(max(gain_db, -30.0), 30.0)
    q = min(max(q, 0.1), 10.0)
    k = np.tan(np.pi * fc / rate)
    k2 = k * k
    v = 10 ** (gain_db * 0.025)
    m = k / q
    o = 1 + m + k2
    b0 = b1 = b2 = c1 = c2 = 0.0
    if kind == 0:  # pass
        b0 = 1.0
    elif kind == 3:  # low pass
        b0 = b2 = k2 / o
        b1 = 2 * k2 / o
        c1 = 2 * (1 - k2) / o
        c2 = (m - 1 - k2) / o
    elif kind == 4:  # high pass
        b0 = b2 = 1 / o
        b1 = -2 / o
        c1 = 2 * (1 - k2) / o
        c2 = (m - 1 - k2) / o
    elif kind == 12:  # peak
        g = 1 / (m + v + v * k2)
        b0 = (v + v * v * m + v * k2) * g
        b1 = (2 * k2 * v - 2 * v) * g
        b2 = (v - v * v * m + v * k2) * g
        c1 = -b1
        c2 = -(v - m + v * k2) * g
    elif kind == 13:  # shelf whose gain lies below fc
        s = np.sqrt(v) * m
        g = 1 / (s + v + k2)
        b0 = (s * v + v + k2 * v * v) * g
        b1 = (2 * v * v * k2 - 2 * v) * g
        b2 = (v - s * v + k2 * v * v) * g
        c1 = -(2 * k2 - 2 * v) * g
        c2 = -(v - s + k2) * g
    elif kind == 14:  # shelf whose gain lies above fc
        s = np.sqrt(v) * m
        g = 1 / (s + 1 + v * k2)
        b0 = (s + v + k2) * v * g
        b1 = (2 * k2 - 2 * v) * v * g
        b2 = (v - s + k2) * v * g
        c1 = -(2 * v * k2 - 2) * g
        c2 = -(1 - s + v * k2) * g
    else:
        raise ValueError(f"design {kind} is not written out here")
    return np.array([b0, b1, b2]), np.array([1.0, -c1, -c2])
