"""What the amplifier checks share: the amps of the catalogue and their
controls from models.json, test signals, renders through iw_model_render and
the measures the checks take of them."""
import json
import os
import subprocess
import tempfile

import numpy as np
from scipy import signal as sig
from scipy.io import wavfile

RATE = 48000
AMP_KIND = "amp"

# The controls that set an amp's gain, by parameter name; the two-channel
# amps have a volume per channel and both are turned together.
GAIN_NAMES = ("Gain", "Drive", "Brite Volume", "Normal Volume", "Volume", "Drive 1", "Drive 2", "Pre Gain")
# The stack's controls, by the position they take in the stack.
TONE_NAMES = {"bass": ("Bass",), "middle": ("Middle", "Mid", "Mid Range"), "treble": ("Treble",)}
# What a check turns off when it is not the thing checked: the extras that
# add a tail or a modulation (the reverb's and the tremolo depth's rows) and
# the supply hum.
QUIET_ROWS = {"0x2104": 0.0, "0x2306": 0.0, "0x2405": 0.0, "0x2406": 0.0}
QUIET_NAMES = {"Ripple": 0.0}


def load_models(listing):
    with open(listing) as f:
        return {m["id"]: m for m in json.load(f)["models"]}


def amps(models):
    return sorted(i for i, m in models.items() if m["kind"] == AMP_KIND and m["catalogIndex"] >= 0)


def parameters(model):
    return {p["name"]: p for p in model["interface"]["parameters"]}


def index_of(model, name):
    return parameters(model)[name]["index"]


def gain_controls(model):
    return [n for n in GAIN_NAMES if n in parameters(model)]


def tone_control(model, position):
    for n in TONE_NAMES[position]:
        if n in parameters(model):
            return n
    return None


def knob_values(model, which):
    """Every control of a model at its minimum or maximum: INDEX=VALUE texts."""
    out = []
    for p in model["interface"]["parameters"]:
        if p["kind"] not in ("float", "bool", "int"):
            continue
        v = p["min"] if which == "min" else p["max"]
        out.append("%d=%s" % (p["index"], fmt_value(v)))
    return out


def fmt_value(v):
    if isinstance(v, bool):
        return "1" if v else "0"
    return repr(v)


def values(model, settings, quiet=True):
    """INDEX=VALUE texts for a dict of parameter name -> value; the quiet
    settings come first, so that the given ones win."""
    merged = {}
    params = parameters(model)
    if quiet:
        for name, p in params.items():
            for row in p["host"]:
                if row in QUIET_ROWS:
                    merged[name] = QUIET_ROWS[row]
            if name in QUIET_NAMES:
                merged[name] = QUIET_NAMES[name]
    merged.update(settings)
    return ["%d=%s" % (params[k]["index"], fmt_value(v)) for k, v in merged.items()]


class Renderer:
    """Renders through iw_model_render: the jobs of one call run as one batch,
    on one engine start, each on an instance of its own."""

    def __init__(self, tool, resources):
        self.tool = tool
        self.resources = resources

    def render(self, model, x, settings=()):
        return self.render_many([(model, x, list(settings))])[0]

    def render_many(self, jobs):
        """jobs: (model id, signal, [INDEX=VALUE...]); gives the left channel of each."""
        outs = []
        with tempfile.TemporaryDirectory(prefix="iw_amps_") as tmp:
            lines = []
            for n, (model, x, settings) in enumerate(jobs):
                source = os.path.join(tmp, "in%d.f32" % n)
                np.asarray(x, dtype="<f4").tofile(source)
                lines.append(" ".join([str(model), source, os.path.join(tmp, "out%d.wav" % n)] + list(settings)))
            listing = os.path.join(tmp, "jobs.txt")
            with open(listing, "w") as f:
                f.write("\n".join(lines) + "\n")
            subprocess.run([self.tool, "batch", self.resources, listing], check=True)
            for n in range(len(jobs)):
                rate, data = wavfile.read(os.path.join(tmp, "out%d.wav" % n))
                assert rate == RATE and data.ndim == 2, (rate, data.shape)
                outs.append(data[:, 0].astype(np.float64))
        return outs


def db(x):
    return 20.0 * np.log10(np.maximum(np.abs(x), 1e-30))


def rms_db(y):
    return db(np.sqrt(np.mean(np.square(y))))


def sine(freq, level_db, seconds, phase=0.0):
    t = np.arange(int(RATE * seconds)) / RATE
    return 10 ** (level_db / 20) * np.sin(2 * np.pi * freq * t + phase)


def white(level_db, seconds, seed=3):
    x = np.random.default_rng(seed).standard_normal(int(RATE * seconds))
    return x * 10 ** (level_db / 20) / np.sqrt(np.mean(x * x))


def pluck(seconds=0.5, note="A2", level_db=-12.0):
    """A plucked-string DI from sox, peaking at the given level."""
    with tempfile.TemporaryDirectory(prefix="iw_pluck_") as tmp:
        raw = os.path.join(tmp, "pluck.f32")
        subprocess.run(["sox", "-n", "-r", str(RATE), "-c", "1", "-b", "32", "-e", "floating-point", "-t", "raw",
                        raw, "synth", str(seconds), "pluck", note, "norm", str(level_db)], check=True)
        return np.fromfile(raw, dtype="<f4").astype(np.float64)


def spectrum(y):
    """Magnitude spectrum of the steady part (the last half) with a
    Blackman-Harris window, scaled so that a sine of amplitude A reads A."""
    seg = y[len(y) // 2:]
    w = sig.windows.blackmanharris(len(seg))
    mag = np.abs(np.fft.rfft(seg * w)) * 2 / np.sum(w)
    freqs = np.fft.rfftfreq(len(seg), 1 / RATE)
    return freqs, mag


def line(freqs, mag, f, width=3):
    """The strongest bin within `width` bins of f."""
    k = int(round(f / (freqs[1] - freqs[0])))
    lo, hi = max(k - width, 0), min(k + width + 1, len(mag))
    return float(np.max(mag[lo:hi]))


def thd_db(y, f0):
    """Harmonics 2 to 10 against the fundamental, in dB."""
    freqs, mag = spectrum(y)
    fund = line(freqs, mag, f0)
    harmonics = [line(freqs, mag, k * f0) for k in range(2, 11) if k * f0 < RATE / 2]
    return db(np.sqrt(np.sum(np.square(harmonics))) / fund)


def strongest_other_line(y, f0, top=20000.0, guard=24.0):
    """The fundamental's level and the strongest line that is no harmonic of
    it (nor DC), below `top`, in dB under the fundamental, with its frequency."""
    freqs, mag = spectrum(y)
    fund = line(freqs, mag, f0)
    keep = (freqs > 30.0) & (freqs < top)
    k = 1
    while k * f0 < top + guard:
        keep &= np.abs(freqs - k * f0) > guard
        k += 1
    # Lines are local maxima; the noise floor between them is no line.
    peaks, _ = sig.find_peaks(np.where(keep, mag, 0.0))
    if len(peaks) == 0:
        return db(fund), -300.0, 0.0
    p = peaks[np.argmax(mag[peaks])]
    return db(fund), db(mag[p] / fund), float(freqs[p])


def response(x, y, freqs, skip=0.1):
    """The measured transfer function from x to y at the given frequencies."""
    s = int(skip * RATE)
    f, pxx = sig.welch(x[s:], RATE, nperseg=8192)
    _, pxy = sig.csd(x[s:], y[s:len(x)], RATE, nperseg=8192)
    h = pxy / pxx
    return np.interp(freqs, f, np.abs(h))


def octave_bands(y, skip=0.1):
    """Levels in the octave bands from 63 Hz to 16 kHz, in dB."""
    s = int(skip * RATE)
    f, p = sig.welch(y[s:], RATE, nperseg=8192)
    out = []
    for centre in 62.5 * 2.0 ** np.arange(9):
        band = (f >= centre / np.sqrt(2)) & (f < centre * np.sqrt(2))
        out.append(10 * np.log10(np.sum(p[band]) + 1e-30))
    return np.array(out)
