"""What the walkthrough hears: the host's output file (32-bit float stereo
at 48 kHz, header of 44 bytes) cut at the frames its replies named, and the
measures the checks compare. The inputs loop with a period of one second,
so two cuts one period long that start a whole number of periods apart
hold the same input."""

import numpy as np

RATE = 48000
PERIOD = RATE


def cut(path, start, frames=PERIOD):
    data = np.fromfile(path, dtype="<f4", offset=44)
    data = data[:len(data) // 2 * 2].reshape(-1, 2)
    if start + frames > len(data):
        raise ValueError("the output holds %d frames, not %d from %d" % (len(data), frames, start))
    return data[start:start + frames].astype(np.float64)


def aligned(start, after):
    """The first frame at or past `after` that is a whole number of input
    periods past `start`."""
    return start + -(-(after - start) // PERIOD) * PERIOD


def rms_db(block):
    rms = np.sqrt(np.mean(block ** 2))
    return 20 * np.log10(max(rms, 1e-12))


def silent_from(block, floor_db, window=480):
    """The first frame from which every `window` frames to the end stay
    below `floor_db` RMS, or None when the block's end is not that quiet."""
    count = len(block) // window
    loud = [rms_db(block[k * window:(k + 1) * window]) >= floor_db for k in range(count)]
    if not count or loud[-1]:
        return None
    last_loud = max((k for k in range(count) if loud[k]), default=-1)
    return (last_loud + 1) * window


def log_spectrum(block, size=4096):
    """Mean power spectrum of the mono mix in dB, floored 100 dB under its peak."""
    mono = block.mean(axis=1)
    window = np.hanning(size)
    frames = [mono[k:k + size] * window for k in range(0, len(mono) - size + 1, size // 2)]
    power = np.mean([np.abs(np.fft.rfft(f)) ** 2 for f in frames], axis=0)
    db = 10 * np.log10(np.maximum(power, 1e-30))
    return np.maximum(db, db.max() - 100)


def spectrum_difference_db(a, b, low=40.0, high=16000.0, size=4096):
    """Mean absolute difference of the two log spectra between low and high."""
    freqs = np.fft.rfftfreq(size, 1.0 / RATE)
    band = (freqs >= low) & (freqs <= high)
    return float(np.mean(np.abs(log_spectrum(a, size)[band] - log_spectrum(b, size)[band])))


def correlation(a, b):
    x, y = a.mean(axis=1), b.mean(axis=1)
    if x.std() == 0 or y.std() == 0:
        return 0.0
    return float(np.corrcoef(x, y)[0, 1])
