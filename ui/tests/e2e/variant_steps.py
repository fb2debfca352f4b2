"""The walkthrough's steps, and which of them each variant runs. A step is
a function of the walk (walkthrough.Walk); it drives the host's window,
checks what it sees, hears and reads, and leaves the editor as it found it
unless its name says otherwise."""

import time

import sound

# Window pixels of the main panel's parts (app-main.xml), for masks.
MAIN = "app-main.xml"
PAGE_ORIGIN = (0, 82)


def page_button(walk, number):
    return walk.skin.center(MAIN, "nvrd/nrt%d" % number)


def io_meter_masks(walk):
    """The IO bar's two meters move with the sound."""
    x, y, _, _ = walk.skin.rect(MAIN, "iobr")
    return [walk.skin.rect("app-iobar.xml", m, (x, y)) for m in ("imtr", "omtr")]


def step_open(walk):
    """A host that is not ours: the editor opens at 1200 x 600 on the amp
    page, without the tempo field that only our own programs show."""
    walk.start_host("Test Host/1.0")
    walk.check(walk.host.ready["attached"] == 0, "attached answers 0")
    own, children = walk.window_size()
    walk.check(own == (1200, 600), "the host window is %dx%d" % own)
    walk.check(children == [(1200, 600)], "the editor's window is %s" % children)
    walk.pointer.park()
    walk.shots.check("open", masks=io_meter_masks(walk))
    walk.check(walk.shots.region_is_plain(walk.skin.rect(MAIN, "BPMW")), "no tempo field")


def step_pages(walk):
    """Each page button shows its page; a shot of each."""
    for number in (1, 2, 3, 4):
        walk.pointer.click(*page_button(walk, number))
        walk.pointer.park()
        walk.shots.check("page-%d" % number, masks=io_meter_masks(walk))
    walk.pointer.click(*page_button(walk, 2))


class Variant:
    def __init__(self, key, product, extension, presets, steps):
        self.key = key
        self.product = product
        self.bundle = product + ".vst3"
        self.extension = extension
        self.presets = presets
        self.steps = steps


# Two presets each: a loud bright one and a quiet one (output level 0x201).
PRESETS = [("Bright Lead", ["201=f:0"]), ("Quiet Room", ["201=f:-12"])]

VARIANTS = {
    "vorn": Variant("vorn", "Vorn", "vorn", PRESETS, [step_open, step_pages]),
    "kesh": Variant("kesh", "Kesh", "kesh", PRESETS, [step_open, step_pages]),
    "ulvo": Variant("ulvo", "Ulvo", "ulvo", PRESETS, [step_open, step_pages]),
}
