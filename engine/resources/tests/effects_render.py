"""Renders one catalogue model through iw_model_render and reads back what it
wrote; the signals and measurements the effect checks share."""
import os
import subprocess
import tempfile

import numpy as np
from scipy import signal as sps
from scipy.io import wavfile

RATE = 48000
LATENCY = 16  # one engine block


class Renderer:
    def __init__(self, tool, resources):
        self.tool = tool
        self.resources = resources

    def run(self, model, x, values=(), meter=False, tempo=None):
        """The two output channels, with the engine's block of latency taken
        off; with meter, also the model's meter reading (dB) after the run."""
        with tempfile.TemporaryDirectory(prefix="iw_fx_") as tmp:
            source = os.path.join(tmp, "in.f32")
            out = os.path.join(tmp, "out.wav")
            np.concatenate([np.asarray(x, dtype="<f4"), np.zeros(LATENCY, "<f4")]).tofile(source)
            args = [self.tool, "render", self.resources, str(model), source, out]
            if meter:
                args.insert(2, "--meter")
            if tempo is not None:
                args[2:2] = ["--tempo", str(tempo)]
            args += [f"{k}={v}" for k, v in values]
            run = subprocess.run(args, check=True, capture_output=True, text=True)
            rate, data = wavfile.read(out)
        assert rate == RATE and data.ndim == 2 and data.shape[1] == 2, (rate, data.shape)
        left = data[LATENCY:, 0].astype(np.float64)
        right = data[LATENCY:, 1].astype(np.float64)
        if meter:
            reading = None
            for line in run.stdout.splitlines():
                if line.startswith("meter "):
                    word = line.split()[1]
                    reading = None if word == "none" else float(word)
            return left, right, reading
        return left, right


def sine(freq, seconds, amplitude=0.5):
    t = np.arange(int(RATE * seconds)) / RATE
    return amplitude * np.sin(2 * np.pi * freq * t)


def noise(seconds, amplitude=0.5, seed=7):
    return np.random.default_rng(seed).uniform(-amplitude, amplitude, int(RATE * seconds))


def impulse(seconds, at=0.0, amplitude=1.0):
    x = np.zeros(int(RATE * seconds))
    x[int(RATE * at)] = amplitude
    return x


def pluck(seconds=3.0):
    """sox's plucked A2 at 0.7, the DI the bundle's own check renders."""
    with tempfile.TemporaryDirectory(prefix="iw_fx_pluck_") as tmp:
        path = os.path.join(tmp, "pluck.wav")
        subprocess.run(["sox", "-n", "-r", str(RATE), "-c", "1", "-b", "32", "-e", "floating-point", path, "synth",
                        str(seconds), "pluck", "A2", "vol", "0.7"], check=True)
        _, data = wavfile.read(path)
    return data.astype(np.float64)


def thd(y, freq, harmonics=10):
    """Total harmonic distortion of a steady tone, from a Blackman-Harris
    windowed spectrum: the harmonics' RMS over the fundamental's."""
    n = len(y)
    w = sps.windows.blackmanharris(n)
    spectrum = np.abs(np.fft.rfft(y * w))
    bins = np.fft.rfftfreq(n, 1 / RATE)

    def power(f):
        k = int(round(f * n / RATE))
        lo, hi = max(k - 6, 0), min(k + 7, len(spectrum))
        return np.sum(spectrum[lo:hi] ** 2)

    fundamental = power(freq)
    rest = sum(power(freq * h) for h in range(2, harmonics + 1) if freq * h < bins[-1] - 200)
    return np.sqrt(rest / fundamental)


def band_db(y, low, high):
    """Level of y in the band low..high, in dB, from a Welch spectrum."""
    f, p = sps.welch(y, RATE, nperseg=8192)
    sel = (f >= low) & (f < high)
    return 10 * np.log10(np.sum(p[sel]) + 1e-30)


def response_db(x, y, nperseg=16384):
    """Transfer magnitude y/x in dB over frequency, from cross spectra."""
    f, pxx = sps.welch(x, RATE, nperseg=nperseg)
    _, pxy = sps.csd(x, y, RATE, nperseg=nperseg)
    return f, 20 * np.log10(np.abs(pxy / pxx) + 1e-30)


def lag_of(x, y):
    """The lag (samples) at which y best matches x, from the peak of their
    cross-correlation."""
    n = 1 << int(np.ceil(np.log2(len(x) + len(y))))
    c = np.fft.irfft(np.fft.rfft(y, n) * np.conj(np.fft.rfft(x, n)), n)
    k = int(np.argmax(np.abs(c)))
    return k if k < n // 2 else k - n


def rt60(y, band=(707.0, 1414.0), fit=(-5.0, -25.0)):
    """Schroeder decay time of an impulse response in an octave band: the
    backward-integrated energy's slope between the fit levels, as the time
    of 60 dB."""
    sos = sps.butter(4, band, "bandpass", fs=RATE, output="sos")
    z = sps.sosfiltfilt(sos, y)
    e = np.cumsum((z ** 2)[::-1])[::-1]
    level = 10 * np.log10(e / e[0] + 1e-30)
    i0 = int(np.argmax(level <= fit[0]))
    i1 = int(np.argmax(level <= fit[1]))
    if i1 <= i0:
        return float("nan")
    slope = np.polyfit(np.arange(i0, i1) / RATE, level[i0:i1], 1)[0]
    return -60.0 / slope


def pitch_of(y):
    """The frequency of the strongest spectral peak, interpolated."""
    n = len(y)
    s = np.abs(np.fft.rfft(y * np.hanning(n), 8 * n))
    k = int(np.argmax(s[8:])) + 8
    a, b, c = np.log(s[k - 1:k + 2] + 1e-30)
    return (k + 0.5 * (a - c) / (a - 2 * b + c)) * RATE / (8 * n)
