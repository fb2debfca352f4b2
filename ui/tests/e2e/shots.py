"""Screenshots against goldens: ImageMagick's import captures the host's
window, convert crops it and blacks out the masked rectangles (meters,
needles, strobes: whatever moves with the sound), and compare counts the
pixels that differ by more than 3 %. A shot is taken once two captures in a
row come out the same, so blinking carets, activity lights and hover fades
have finished."""

import os
import shutil
import subprocess
import time

# At most this share of a shot's pixels may differ from its golden.
TOLERANCE = 0.002


class Shots:
    def __init__(self, window, env, out_folder, golden_folder, update=None):
        """update: None to check, "missing" or "all" to write goldens."""
        self.window = window
        self.env = env
        self.out = out_folder
        self.goldens = golden_folder
        self.update = update
        self.written = []
        self.failures = []
        os.makedirs(out_folder, exist_ok=True)

    def capture(self, path, crop=None, masks=()):
        raw = path + ".raw.png"
        subprocess.run(["import", "-window", self.window, raw], check=True, env=self.env)
        args = ["convert", raw]
        if crop:
            x, y, w, h = crop
            args += ["-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage"]
        for (mx, my, mw, mh) in masks:
            # Mask rectangles are in window pixels; the crop moves them.
            ox, oy = (crop[0], crop[1]) if crop else (0, 0)
            args += ["-fill", "black", "-draw", "rectangle %d,%d %d,%d" % (mx - ox, my - oy, mx - ox + mw - 1,
                                                                          my - oy + mh - 1)]
        args += ["-strip", "-define", "png:exclude-chunks=date,time", path]
        subprocess.run(args, check=True)
        os.remove(raw)

    def settled(self, path, crop=None, masks=(), timeout=8.0):
        """A capture once the picture has stopped changing."""
        previous = None
        deadline = time.time() + timeout
        while True:
            self.capture(path, crop, masks)
            with open(path, "rb") as f:
                now = f.read()
            if now == previous or time.time() > deadline:
                return path
            previous = now
            time.sleep(0.25)

    def check(self, name, crop=None, masks=()):
        """The settled shot `name` against its golden; False on a mismatch."""
        actual = os.path.join(self.out, name + ".png")
        self.settled(actual, crop, masks)
        golden = os.path.join(self.goldens, name + ".png")
        if self.update and (self.update == "all" or not os.path.exists(golden)):
            os.makedirs(self.goldens, exist_ok=True)
            shutil.copyfile(actual, golden)
            self.written.append(golden)
            return True
        if not os.path.exists(golden):
            self.failures.append("%s: no golden %s; write it with scripts/update-goldens" % (name, golden))
            return False
        diff = os.path.join(self.out, name + ".diff.png")
        done = subprocess.run(["compare", "-metric", "AE", "-fuzz", "3%", golden, actual, diff],
                              capture_output=True, text=True)
        try:
            differing = float(done.stderr.split()[0])
        except (IndexError, ValueError):
            self.failures.append("%s: compare failed: %s" % (name, done.stderr.strip()))
            return False
        size = subprocess.run(["identify", "-format", "%w %h", golden], capture_output=True, text=True,
                              check=True).stdout.split()
        allowed = TOLERANCE * int(size[0]) * int(size[1])
        if differing > allowed:
            self.failures.append("%s: %d pixels differ from the golden (at most %d); see %s and %s" %
                                 (name, differing, allowed, actual, diff))
            return False
        os.remove(diff)
        return True

    def region_is_plain(self, crop, colour_tolerance=2):
        """Whether a window region holds one colour only (nothing drawn there)."""
        path = os.path.join(self.out, "plain_check.png")
        self.capture(path, crop)
        out = subprocess.run(["convert", path, "-format", "%[fx:maxima.r-minima.r] %[fx:maxima.g-minima.g] "
                              "%[fx:maxima.b-minima.b]", "info:"], capture_output=True, text=True,
                             check=True).stdout.split()
        os.remove(path)
        return all(float(v) * 255 <= colour_tolerance for v in out)
