#!/usr/bin/python3
"""The editor end to end, as a guitarist meets it: a built module in our
small host (iw_editor_host) renders sox-made audio in real time while its
editor sits in a top-level window on an X server of our own; xdotool clicks
through the pages and dialogs at points taken from the built skin's
rectangles; the host's log tells which edits the editor reported, its state
(read with python's struct) what the processor holds, numpy on its output
file what the engine did; ImageMagick compares screenshots with goldens.

    walkthrough.py BUILD OUT GOLDENS VARIANT[,VARIANT...] [--update missing|all] [--steps ready|all]

BUILD is a Release build folder (the module's processor needs the cabinet
package, which builds there) and stands in for the install root; OUT takes
every shot, difference picture and log; GOLDENS holds one folder per
variant. With --update the shots become goldens (the missing ones, or all)
instead of being compared; scripts/update-goldens runs that.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import e2e_session  # noqa: E402
import host_state  # noqa: E402
import shots  # noqa: E402
import skin_points  # noqa: E402
import sound  # noqa: E402
import variant_steps  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def make_inputs(folder):
    """The inputs, all stereo at 48 kHz: a one-second riff that loops
    seamlessly (110 Hz sawtooth over pink noise, repeatable), an A2 sine for
    the tuner, and silence."""
    riff = os.path.join(folder, "riff.wav")
    saw, noise = os.path.join(folder, "saw.wav"), os.path.join(folder, "noise.wav")
    subprocess.run(["sox", "-R", "-n", "-r", "48000", "-c", "1", "-b", "16", saw, "synth", "1", "sawtooth", "110"],
                   check=True)
    subprocess.run(["sox", "-R", "-n", "-r", "48000", "-c", "1", "-b", "16", noise, "synth", "1", "pinknoise"],
                   check=True)
    subprocess.run(["sox", "-R", "-m", saw, noise, "-b", "16", riff, "remix", "1", "1", "gain", "-n", "-12"],
                   check=True)
    tuner = os.path.join(folder, "t.wav")
    subprocess.run(["sox", "-R", "-n", "-r", "48000", "-c", "2", "-b", "16", tuner, "synth", "10", "sine", "110",
                    "gain", "-12"], check=True)
    silence = os.path.join(folder, "silence.wav")
    subprocess.run(["sox", "-R", "-n", "-r", "48000", "-c", "2", "-b", "16", silence, "trim", "0", "1"], check=True)
    return {"riff": riff, "tuner": tuner, "silence": silence}


def make_user_folders(root, build, variant):
    """HOME and the XDG folders of a user who closed the utility drawer,
    saved two presets and keeps two impulse responses; the environment the
    host runs in."""
    env = dict(os.environ)
    for name in ("home", "config", "documents", "data", "cache"):
        os.makedirs(os.path.join(root, name), exist_ok=True)
    env.update(HOME=os.path.join(root, "home"), XDG_CONFIG_HOME=os.path.join(root, "config"),
               XDG_DOCUMENTS_DIR=os.path.join(root, "documents"), XDG_DATA_HOME=os.path.join(root, "data"),
               XDG_CACHE_HOME=os.path.join(root, "cache"), IRONWAKE_INSTALL_ROOT=build, LC_ALL="C.UTF-8")
    # A user who closed the utility drawer: the editor opens at 1200 x 600.
    prefs = os.path.join(root, "config", "Vantrel", "Ironwake")
    os.makedirs(prefs, exist_ok=True)
    with open(os.path.join(prefs, "Ironwake.prefs"), "w") as f:
        json.dump({"UtilityDrawerOpen": False}, f)
    presets = os.path.join(root, "documents", "Vantrel", "Ironwake: " + variant.product, "Presets")
    os.makedirs(presets, exist_ok=True)
    maker = os.path.join(build, "ui", "tests", "e2e", "iw_e2e_preset_maker_" + variant.key)
    for name, values in variant.presets:
        path = os.path.join(presets, "%s.%s" % (name, variant.extension))
        done = subprocess.run([maker, "save", build, path, name, "3", *values], capture_output=True, text=True,
                              env=env, check=True)
        if '"save": 0' not in done.stdout or '"set": 0' not in done.stdout:
            raise RuntimeError("the preset maker said %s" % done.stdout.strip())
    irs = os.path.join(root, "documents", "Vantrel", "Ironwake", "Impulse Responses")
    os.makedirs(irs, exist_ok=True)
    # A short bright room and a long dark box: different enough to hear.
    subprocess.run(["sox", "-R", "-n", "-r", "48000", "-c", "1", "-b", "24", os.path.join(irs, "Short Room.wav"),
                    "synth", "0.08", "whitenoise", "fade", "q", "0", "0.08", "0.078", "gain", "-n", "-6"],
                   check=True)
    subprocess.run(["sox", "-R", "-n", "-r", "48000", "-c", "1", "-b", "24", os.path.join(irs, "Dark Box.wav"),
                    "synth", "0.4", "brownnoise", "lowpass", "800", "fade", "q", "0", "0.4", "0.39", "gain", "-n",
                    "-6"], check=True)
    return env


class Walk:
    """One variant's walkthrough: the processes, the skin, the checks' verdicts."""

    def __init__(self, args, variant, xvfb, root):
        self.args = args
        self.variant = variant
        self.root = root
        self.build = args.build
        self.out = os.path.join(args.out, variant.key)
        os.makedirs(self.out, exist_ok=True)
        self.bundle = os.path.join(args.build, "vst3", variant.bundle)
        self.skin = skin_points.Skin(os.path.join(self.bundle, "Contents", "Resources", "res", "UI"))
        # The generated control tables: amp rows, their panels and parameters.
        with open(os.path.join(args.build, "ui", "tables", variant.key, "ui_tables_%s.json" % variant.key)) as f:
            self.tables = json.load(f)
        # The host table: a host knows a parameter by its row's index.
        with open(os.path.join(HERE, "..", "..", "..", "variants", variant.key, "parameters.json")) as f:
            self.host_ids = [int(row["id"], 16) for row in json.load(f)]
        self.inputs = make_inputs(root)
        self.env = make_user_folders(root, args.build, variant)
        self.env["DISPLAY"] = xvfb.display
        self.failures = []
        self.host = None
        self.pointer = None
        self.shots = None
        self.output_count = 0

    def check(self, ok, what):
        print(("ok: " if ok else "FAIL: ") + self.variant.key + ": " + what, flush=True)
        if not ok:
            self.failures.append(self.variant.key + ": " + what)
        return ok

    def start_host(self, host_name, host_tempo=True):
        self.stop_host()
        self.output_count += 1
        output = os.path.join(self.out, "output-%d.wav" % self.output_count)
        self.host = e2e_session.Host(os.path.join(self.build, "ui", "tests", "e2e", "iw_editor_host"), self.bundle,
                                     host_name, self.inputs["riff"], output, self.env, host_tempo)
        self.pointer = e2e_session.Pointer(self.host.window, self.env)
        # A new editor opens on the amp page.
        self.page = 2
        self.check(self.host.ready["parameters"] >= len(self.host_ids),
                   "the controller lists the host table's %d parameters first (of %d)" % (len(self.host_ids),
                                                                             self.host.ready["parameters"]))
        update = self.args.update
        if self.shots is not None:
            self.failures.extend(self.shots.failures)
            written = self.shots.written
        else:
            written = []
        self.shots = shots.Shots(self.host.window, self.env, self.out,
                                 os.path.join(self.args.goldens, self.variant.key), update)
        self.shots.written = written
        # The editor builds its pages and sizes itself after attaching:
        # input waits until its picture stands still.
        self.pointer.park()
        self.shots.settled(os.path.join(self.out, "starting.png"), masks=variant_steps.io_meter_masks(self))
        os.remove(os.path.join(self.out, "starting.png"))
        return self.host

    def stop_host(self):
        if self.host is None:
            return
        try:
            reply = self.host.quit()
            self.check(reply.get("handlers") == 0 and reply.get("timers") == 0,
                       "closing the editor leaves the run loop empty (%s)" % reply)
        finally:
            self.host.stop()
            self.host = None

    def finish(self):
        self.stop_host()
        if self.shots is not None:
            self.failures.extend(self.shots.failures)
        return self.failures, (self.shots.written if self.shots else [])

    # What the steps share.

    def window_size(self):
        """The editor's window, the host window's one child, as xwininfo sees it."""
        tree = subprocess.run(["xwininfo", "-tree", "-id", self.host.window], capture_output=True, text=True,
                              env=self.env, check=True).stdout
        own = re.search(r"Width: (\d+)\s+Height: (\d+)", subprocess.run(
            ["xwininfo", "-id", self.host.window], capture_output=True, text=True, env=self.env,
            check=True).stdout, re.S)
        children = re.findall(r"^\s+0x[0-9a-f]+ .*?(\d+)x(\d+)\+", tree, re.M)
        return (int(own.group(1)), int(own.group(2))), [(int(w), int(h)) for w, h in children]

    def state(self):
        return host_state.HostState(self.host.state())

    def listen(self, seconds=1.0):
        """One input period of output, starting now (after the block that
        is playing), for comparing with another cut."""
        start = self.host.frame()
        time.sleep(seconds + 0.3)
        self.host.frame()
        return start

    def cut(self, start, frames=sound.PERIOD):
        return sound.cut(self.host.output_wav, start, frames)

    def cut_after(self, reference, settle=0.3):
        """A cut aligned with `reference` on the input's period, starting at
        least `settle` seconds from now."""
        now = self.host.frame() + int(settle * sound.RATE)
        start = sound.aligned(reference, now)
        while self.host.frame() < start + sound.PERIOD:
            time.sleep(0.2)
        return start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("out")
    parser.add_argument("goldens")
    parser.add_argument("variants")
    parser.add_argument("--update", choices=("missing", "all"))
    parser.add_argument("--steps", choices=("ready", "all"), default="ready",
                        help="all: also the steps that wait for faults of the editor to be mended")
    args = parser.parse_args()
    for name in ("build", "out", "goldens"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    os.makedirs(args.out, exist_ok=True)
    failures, written = [], []
    for key in args.variants.split(","):
        variant = variant_steps.VARIANTS[key]
        xvfb = e2e_session.Xvfb()
        root = tempfile.mkdtemp(prefix="iw_e2e_%s_" % key)
        walk = None
        try:
            walk = Walk(args, variant, xvfb, root)
            for step in variant.steps + (variant.waiting if args.steps == "all" else []):
                started = time.time()
                print("--", key, step.__name__, flush=True)
                try:
                    # Each step on an editor of its own, so one that fails
                    # leaves nothing open for the next.
                    own = getattr(step, "own_program", False)
                    # Our own program plays without a sequencer's tempo,
                    # so its tempo field takes what the user types.
                    if own:
                        walk.start_host("Ironwake: %s/1.00" % variant.product, host_tempo=False)
                    else:
                        walk.start_host("Test Host/1.0")
                    step(walk)
                except Exception:  # a step that breaks fails, and the next one starts afresh
                    walk.check(False, "%s broke:\n%s" % (step.__name__, traceback.format_exc()))
                    if walk.host is not None:
                        walk.failures.append("host log: " + "".join(walk.host.errors[-20:]))
                    walk.stop_host()
                print("-- %s %s took %.1f s" % (key, step.__name__, time.time() - started), flush=True)
        finally:
            if walk is not None:
                more, wrote = walk.finish()
                failures += more
                written += wrote
            xvfb.stop()
            shutil.rmtree(root, ignore_errors=True)
    for path in written:
        print("wrote", path)
    if failures:
        print("\n%d failures:" % len(failures))
        for failure in failures:
            print(" ", failure)
        sys.exit(1)
    print("ok: the walkthrough of %s passed" % args.variants)


if __name__ == "__main__":
    main()
