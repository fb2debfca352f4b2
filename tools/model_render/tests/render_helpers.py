"""Runs iw_model_render and reads what it wrote."""
import os
import subprocess
import tempfile

import numpy as np
from scipy.io import wavfile

RATE = 48000
LATENCY = 16  # one engine block


def render(tool, resources, model, signal, *values):
    """The two channels the model gives for the signal, as float arrays."""
    with tempfile.TemporaryDirectory(prefix="iw_model_render_") as tmp:
        source = os.path.join(tmp, "in.f32")
        out = os.path.join(tmp, "out.wav")
        np.asarray(signal, dtype="<f4").tofile(source)
        subprocess.run([tool, "render", resources, str(model), source, out, *values], check=True)
        rate, data = wavfile.read(out)
    assert rate == RATE and data.ndim == 2 and data.shape[1] == 2, (rate, data.shape)
    return data[:, 0].astype(np.float64), data[:, 1].astype(np.float64)


def noise(seconds, seed=7):
    return np.random.default_rng(seed).uniform(-0.5, 0.5, int(RATE * seconds))
