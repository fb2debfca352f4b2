"""The room models' colour filters as the second-order blocks design them
(half rate, 24000 Hz), and third-octave levels to compare them with a
cabinet response.

Designs, with K = tan(pi fc / F), m = K / Q, o = 1 + m + K^2:
  type 3 low-pass:  b0 = b2 = K^2/o, b1 = 2K^2/o
  type 4 high-pass: b0 = b2 = 1/o, b1 = -2/o
  both: a1 = -2(1 - K^2)/o, a2 = -(m - 1 - K^2)/o
  type 7 peaking: A = 10^(g/20), s = sqrt(A/Q), D = K/(sQ) + K^2 + 1,
                  b0 = (sK + K^2 + 1)/D, b1 = 2(K^2 - 1)/D, b2 = (K^2 - sK + 1)/D,
                  a1 = b1, a2 = -(K/(sQ) - 1 - K^2)/D
"""
import numpy as np
from scipy.signal import sosfreqz

HALF_RATE = 24000.0
FIT_BANDS = 1000.0 * 2.0 ** (np.arange(-12, 10) / 3.0)  # 63 Hz .. 8 kHz


def section(kind, fc, gain, q, rate=HALF_RATE):
    k = np.tan(np.pi * min(max(fc, 1.0), 23000.0) / rate)
    q = min(max(q, 0.1), 10.0)
    gain = min(max(gain, -30.0), 30.0)
    k2, m = k * k, k / q
    o = 1 + m + k2
    if kind == 3:
        b, a = [k2 / o, 2 * k2 / o, k2 / o], [1, -2 * (1 - k2) / o, -(m - 1 - k2) / o]
    elif kind == 4:
        b, a = [1 / o, -2 / o, 1 / o], [1, -2 * (1 - k2) / o, -(m - 1 - k2) / o]
    elif kind == 7:
        big = 10 ** (gain * 0.05)
        s = np.sqrt(big / q)
        d = k / (s * q) + k2 + 1
        b = [(s * k + k2 + 1) / d, 2 * (k2 - 1) / d, (k2 - s * k + 1) / d]
        a = [1, b[1], -(k / (s * q) - 1 - k2) / d]
    else:
        raise ValueError(f"no design for type {kind}")
    return list(b) + list(a)


def band_edges(centre):
    return centre / 2 ** (1 / 6), centre * 2 ** (1 / 6)


def band_db(freqs, power, bands):
    out = []
    for c in bands:
        lo, hi = band_edges(c)
        sel = (freqs >= lo) & (freqs < hi)
        out.append(10 * np.log10(np.mean(power[sel]) + 1e-30))
    return np.array(out)


def smoothed_db(h, bands, rate=48000.0):
    """Third-octave levels of a response."""
    n = 1 << 16
    power = np.abs(np.fft.rfft(h, n)) ** 2
    return band_db(np.fft.rfftfreq(n, 1 / rate), power, bands)


def biquad_db(sections, bands):
    """Third-octave levels of a cascade of (type, fc, gain, Q) sections."""
    sos = np.array([section(*s) for s in sections])
    freqs = np.geomspace(20.0, 11000.0, 1500)
    _, response = sosfreqz(sos, worN=freqs, fs=HALF_RATE)
    return band_db(freqs, np.abs(response) ** 2, bands)
