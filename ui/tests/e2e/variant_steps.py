"""The walkthrough's steps, and which of them each variant runs. A step is
a function of the walk (walkthrough.Walk); it drives the host's window,
checks what it sees, hears and reads, and leaves the editor as it found it
unless its name says otherwise."""

import json
import os
import re
import subprocess
import time

import e2e_session
import sound

# Window pixels of the main panel's parts (app-main.xml), for masks.
MAIN = "app-main.xml"
PAGE_ORIGIN = (0, 82)


def page_button(walk, number):
    return walk.skin.center(MAIN, "nvrd/nrt%d" % number)


def show_page(walk, number):
    """Shows a page. The page selector lays the shown page's bypass toggle
    over that page's whole button, so a click on the button of the page
    already shown would bypass the page instead."""
    if walk.page != number:
        walk.pointer.click(*page_button(walk, number))
        walk.page = number


def io_meter_masks(walk):
    """The IO bar's two meters move with the sound."""
    x, y, _, _ = walk.skin.rect(MAIN, "iobr")
    return [walk.skin.rect("app-iobar.xml", m, (x, y)) for m in ("imtr", "omtr")]


def step_open(walk):
    """A host that is not ours: the editor opens at 1200 x 600 on the amp
    page, without the tempo field that only our own programs show."""
    walk.check(walk.host.ready["attached"] == 0, "attached answers 0")
    own, children = walk.window_size()
    walk.check(own == (1200, 600), "the host window is %dx%d" % own)
    walk.check(children == [(1200, 600)], "the editor's window is %s" % children)
    walk.pointer.park()
    walk.shots.check("open", masks=io_meter_masks(walk))
    walk.check(walk.shots.region_is_plain(walk.skin.rect(MAIN, "BPMW")), "no tempo field")


def step_pages(walk):
    """Each page button shows its page; a shot of each."""
    for number in (1, 3, 4, 2):
        show_page(walk, number)
        walk.pointer.park()
        # The page selector and the page.
        walk.shots.check("page-%d" % number, crop=(0, 50, 1200, 402))


AMP_PAGE = "app-view-amp.xml"
BAR = "app-mainbar.xml"
CAB_PAGE = "app-view-cabir-mixer.xml"


def amp_row_panel(walk, row):
    """The amp panel of a table row and where it sits in the window."""
    entry = walk.tables["amp"][row]
    x, y, _, _ = walk.skin.rect(AMP_PAGE, entry["placeholder"], PAGE_ORIGIN)
    return entry, (x, y)


def edits_of(walk, since, pid):
    """The edits the editor reported for a parameter, known to the host by
    its row in the host table."""
    index = walk.host_ids.index(pid)
    return [(e["event"], e.get("value")) for e in walk.host.edits(since) if e["id"] == index]


def one_gesture(edits):
    kinds = [k for k, _ in edits]
    return (len(kinds) >= 3 and kinds[0] == "beginEdit" and kinds[-1] == "endEdit" and
            all(k == "performEdit" for k in kinds[1:-1]))


def step_amp_rows(walk, rows=None):
    """Each amp row's button (the selector's third first): the state's amp
    model (0xB00) becomes that row's model value, its panel shows, and the
    sound changes."""
    show_page(walk, 2)
    order = rows if rows is not None else [2] + [r for r in range(len(walk.tables["amp"])) if r != 2]
    for row in order:
        entry, _ = amp_row_panel(walk, row)
        before = walk.listen()
        walk.pointer.click(*walk.skin.center(AMP_PAGE, "amsl/amb%d" % (row + 1), PAGE_ORIGIN))
        walk.pointer.park()
        after = walk.cut_after(before, settle=0.5)
        model = walk.state()[0xB00]
        walk.check(model == entry["selector"], "amp row %d: 0xB00 is %s, the row's model %d" %
                   (row + 1, model, entry["selector"]))
        walk.shots.check("amp-row-%d" % (row + 1), crop=walk.skin.rect(MAIN, "v2vp"))
        change = sound.spectrum_difference_db(walk.cut(before), walk.cut(after))
        walk.check(change > 1.0, "amp row %d changes the sound: mean log-spectrum difference %.2f dB" %
                   (row + 1, change))
    # Back to the third row, which the knob steps turn.
    walk.pointer.click(*walk.skin.center(AMP_PAGE, "amsl/amb3", PAGE_ORIGIN))


def turn(walk, panel, origin, control, pid, shot, louder=False, crop=None):
    """Drags a panel's knob 100 px up: one gesture for its parameter, the
    state holds the value, the sound changes; Alt-click restores the
    default in one edit."""
    x, y = walk.skin.center(panel, control, origin)
    old = walk.state()[pid]
    before = walk.listen()
    since = walk.host.mark()
    walk.pointer.drag(x, y, 0, -100)
    walk.pointer.park()
    after = walk.cut_after(before, settle=0.5)
    edits = edits_of(walk, since, pid)
    walk.check(one_gesture(edits), "%s: one beginEdit, performEdits, one endEdit for 0x%x: %s" %
               (control, pid, [k for k, _ in edits][:6]))
    new = walk.state()[pid]
    walk.check(new != old, "%s: the state's 0x%x went from %s to %s" % (control, pid, old, new))
    # The panel the knob is on.
    walk.shots.check(shot, crop=crop or walk.skin.rect(panel, panel_root(walk, panel), origin))
    a, b = walk.cut(before), walk.cut(after)
    if louder:
        gain = sound.rms_db(b) - sound.rms_db(a)
        walk.check(gain >= 3.0, "%s: the output is %.1f dB louder" % (control, gain))
    else:
        change = sound.spectrum_difference_db(a, b)
        # Per channel, so that a pan is heard too.
        level = max(abs(sound.rms_db(b[:, c]) - sound.rms_db(a[:, c])) for c in (0, 1))
        walk.check(change > 0.5 or level > 0.5,
                   "%s changes the sound (log-spectrum %.2f dB, level %.2f dB)" % (control, change, level))
    since = walk.host.mark()
    walk.pointer.click(x, y, modifier="alt")
    walk.pointer.park()
    time.sleep(0.5)
    edits = edits_of(walk, since, pid)
    walk.check([k for k, _ in edits] == ["beginEdit", "performEdit", "endEdit"],
               "Alt-click on %s: one edit, %s" % (control, [k for k, _ in edits]))
    walk.check(walk.state()[pid] == old, "Alt-click on %s restores %s (state %s)" % (control, old,
                                                                                    walk.state()[pid]))


def panel_root(walk, panel):
    """The id of a panel file's own widget."""
    return walk.skin.panel(panel).find("panel_widget").get("id")


def step_master_knob(walk):
    """The third amp's 'MSTR' 100 px up: louder by 3 dB or more."""
    show_page(walk, 2)
    walk.pointer.click(*walk.skin.center(AMP_PAGE, "amsl/amb3", PAGE_ORIGIN))
    entry, origin = amp_row_panel(walk, 2)
    pid = [r["param"] for r in entry["rows"] if r["control"] == "MSTR"][0]
    turn(walk, entry["skin"], origin, "MSTR", pid, "amp-master-turned", louder=True)


def preset_rows(walk):
    """The browser lists the user's presets by name."""
    return sorted(name for name, _ in walk.variant.presets)


def step_load_preset(walk):
    """'psnm' opens the browser under the name field; the second preset's
    row loads it: the name, the state and the sound change."""
    walk.pointer.click(*walk.skin.center(BAR, "psnm"))
    walk.pointer.park()
    x, y, w, _ = walk.skin.rect(BAR, "psnp")
    # The name field and the browser that opens under it.
    _, _, _, browser_h = walk.skin.rect("panel-preset.xml", "prsp")
    walk.shots.check("preset-browser", crop=(x, y, w, 26 + browser_h))
    name = preset_rows(walk)[1]
    values = dict(walk.variant.presets)[name]
    before = walk.listen()
    old = walk.state()
    # Rows of 22 pixels from the top of the browser, which opens under 'psnp'.
    walk.pointer.click(x + w // 3, y + 26 + 11 + 22 * 1)
    walk.pointer.park()
    after = walk.cut_after(before, settle=0.8)
    new = walk.state()
    walk.check(new.name == name and old.name != name, "the state's preset is %r (was %r)" % (new.name, old.name))
    level = float(values[0].split(":")[1])
    walk.check(abs(new[0x201] - level) < 1e-3, "the state's output level is %s" % new[0x201])
    drop = sound.rms_db(walk.cut(before)) - sound.rms_db(walk.cut(after))
    walk.check(drop > 6.0, "the preset's output level takes %.1f dB off the sound" % drop)
    walk.pointer.key("Escape")
    walk.pointer.park()
    walk.shots.check("preset-loaded", crop=walk.skin.rect(MAIN, "mnbr"))


def tuner_note_rect(walk):
    """The note display: the tuner's frame opens under 'tunb', centred on it
    less 20 pixels, and holds the tuner panel in its content place."""
    bx, by, bw, bh = walk.skin.rect(BAR, "tunb")
    frame_w = 400 + 360 - 384
    left, top = bx + bw // 2 - frame_w // 2 - 20, by + bh
    cx, cy, _, _ = walk.skin.rect("popup-panel.xml", "cont", (left, top))
    return walk.skin.rect("panel-tuner-popup.xml", "NOTE", (cx, cy))


def tuner_moving_masks(walk):
    """Needle and strobe move with the pitch."""
    x, y, _, _ = tuner_note_rect(walk)
    tx, ty, _, _ = walk.skin.rect("panel-tuner-popup.xml", "NOTE")
    origin = (x - tx, y - ty)
    return [walk.skin.rect("panel-tuner-popup.xml", m, origin) for m in ("NEDL", "STRB")]


def step_tuner(walk):
    """An A2 sine: within 2 s the note reads "A" (no octave), the output is
    muted while the tuner is open and sounds again after."""
    walk.host.command("input " + walk.inputs["tuner"])
    time.sleep(0.5)
    walk.pointer.click(*walk.skin.center(BAR, "tunb"))
    walk.pointer.park()
    opened = walk.host.frame()
    time.sleep(2.0)
    note = tuner_note_rect(walk)
    walk.shots.check("tuner-note", crop=note)
    # The letter alone: the flat and sharp arrows sit under it, from the
    # arrows' top down; dark on light and larger, as tesseract reads best.
    arrows_top = walk.skin.rect("panel-tuner-popup.xml", "FLAT")[1] - walk.skin.rect("panel-tuner-popup.xml",
                                                                                      "NOTE")[1]
    letter = walk.shots.out + "/tuner-letter.png"
    subprocess.run(["convert", walk.shots.out + "/tuner-note.png", "-crop", "%dx%d+0+0" % (note[2], arrows_top),
                    "+repage", "-negate", "-scale", "300%", letter], check=True)
    text = subprocess.run(["tesseract", letter, "-", "--psm", "10"], capture_output=True, text=True).stdout.strip()
    walk.check(text == "A", "tesseract reads the note as %r" % text)
    walk.shots.check("tuner", masks=io_meter_masks(walk) + tuner_moving_masks(walk))
    # The click reaches the processor through the editor's run loop and the
    # next audio block, which on a loaded machine can take a good part of a
    # second: the check finds when the mute began, then that it held.
    onset = sound.silent_from(walk.cut(opened, 2 * sound.RATE), -90.0)
    walk.check(onset is not None and onset <= sound.RATE,
               "the output is muted from %s after the tuner's click on" %
               ("%.0f ms" % (1000.0 * onset / sound.RATE) if onset is not None else "no point"))
    # A press beside the frame closes the tuner's layer.
    walk.pointer.click(300, 300)
    walk.pointer.park()
    walk.shots.check("tuner-closed", masks=io_meter_masks(walk))
    closed = walk.host.frame()
    time.sleep(1.5)
    level = sound.rms_db(walk.cut(closed + sound.RATE // 4, sound.RATE))
    walk.check(level > -40.0, "after the tuner the output sounds again (%.1f dBFS)" % level)
    walk.host.command("input " + walk.inputs["riff"])


def popup_frame(walk, content_panel, left, top):
    """The pickers' common frame ("popup-panel.xml") around a content panel:
    the frame grows by the content's difference from its content place and
    keeps its close button 'clos' where the skin puts it."""
    root = walk.skin.panel(content_panel).find("panel_widget")
    _, _, cw, ch = walk.skin.rect("popup-panel.xml", "cont")
    _, _, fw, fh = walk.skin.rect("popup-panel.xml", "popu")
    w, h = fw + int(root.get("width")) - cw, fh + int(root.get("height")) - ch
    return (left, top, w, h), walk.skin.center("popup-panel.xml", "clos", (left, top))


def step_cab_pickers(walk):
    """The cabinet page's pickers, a shot each; channel 1 switched to an
    impulse response and a user's WAV chosen changes the sound."""
    show_page(walk, 3)
    walk.pointer.click(*walk.skin.center(CAB_PAGE, "MNUC", PAGE_ORIGIN))
    walk.pointer.park()
    walk.shots.check("cabinet-picker", masks=io_meter_masks(walk))
    # The cabinet picker opens centred on x 898, at y 184.
    width = popup_frame(walk, "panel-cab-selector.xml", 0, 184)[0][2]
    walk.pointer.click(*popup_frame(walk, "panel-cab-selector.xml", 898 - width // 2, 184)[1])
    # Channel 1's controls are found from the page, through its strip.
    walk.pointer.click(*walk.skin.center(CAB_PAGE, "ch_1/IRSL", PAGE_ORIGIN))
    walk.pointer.park()
    walk.shots.check("microphone-picker", masks=io_meter_masks(walk))
    # The microphone picker opens at the room section's left edge, at y 0.
    room = walk.skin.rect(CAB_PAGE, "rvbs", PAGE_ORIGIN)
    walk.pointer.click(*popup_frame(walk, "panel-mic-selector.xml", room[0], 0)[1])
    before = walk.listen()
    walk.pointer.click(*walk.skin.center(CAB_PAGE, "ch_1/MODT", PAGE_ORIGIN))
    walk.pointer.click(*walk.skin.center(CAB_PAGE, "ch_1/IRSL", PAGE_ORIGIN))
    walk.pointer.park()
    walk.shots.check("ir-picker", masks=io_meter_masks(walk))
    # The picker opens at (840, 94); the user's files are its first rows.
    fx, fy, _, _ = walk.skin.rect("popup-panel.xml", "cont", (840, 94))
    walk.pointer.click(fx + 60, fy + 11)
    walk.pointer.park()
    after = walk.cut_after(before, settle=1.0)
    r = sound.correlation(walk.cut(before), walk.cut(after))
    walk.check(r < 0.99, "the chosen IR changes the output (correlation %.3f)" % r)
    walk.pointer.click(*popup_frame(walk, "panel-ir.xml", 840, 94)[1])
    walk.pointer.park()
    walk.shots.check("ir-chosen", masks=io_meter_masks(walk))
    show_page(walk, 2)


def step_drawer_learn(walk):
    """The utility drawer ('tlbr') and the MIDI learn layer ('mlrn'), a shot each."""
    since = walk.host.mark()
    # The drawer's placeholder and its button share the id 'tlbr'.
    walk.pointer.click(*walk.skin.center(MAIN, "tlbr", tag="pushbutton_widget"))
    walk.pointer.park()
    walk.shots.check("drawer", crop=walk.skin.rect(MAIN, "tlbr", tag="panel_widget"))
    grown = walk.host.wait(lambda e: e.get("event") == "resizeView", 5, since)
    walk.check((grown["width"], grown["height"]) == (1200, 680), "the drawer asks the host for %dx%d" %
               (grown["width"], grown["height"]))
    walk.pointer.click(*walk.skin.center(BAR, "mlrn"))
    walk.pointer.park()
    walk.shots.check("learn", masks=io_meter_masks(walk))
    walk.pointer.click(*walk.skin.center(BAR, "mlrn"))


def dialog_window(walk, timeout=5.0):
    """A top-level window besides the host's: a skinned dialog."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True, env=walk.env,
                              check=True).stdout
        for wid, w, h in re.findall(r"^\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)\+", tree, re.M):
            if int(wid, 16) != int(walk.host.window) and int(w) > 50 and int(h) > 50:
                state = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True, env=walk.env).stdout
                if "IsViewable" in state:
                    return wid
        time.sleep(0.2)
    return None


def dialog_shot(walk, name, masks=()):
    window = dialog_window(walk)
    if not walk.check(window is not None, "%s: a dialog window opens" % name):
        return None
    saved = walk.shots.window
    walk.shots.window = window
    try:
        walk.shots.check(name, masks=masks)
    finally:
        walk.shots.window = saved
    return window


def close_dialog(walk, window, name):
    """Escape, sent to the dialog's own window, closes it."""
    # The dialog may close before xdotool sends the key's release, which then
    # fails; the window's going is what counts.
    subprocess.run(["xdotool", "key", "--window", window, "Escape"], env=walk.env)
    deadline = time.time() + 3
    while time.time() < deadline:
        state = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, env=walk.env).stdout
        if "IsViewable" not in state:
            return True
        time.sleep(0.2)
    return walk.check(False, "%s: Escape closes the dialog" % name)


def step_preferences_about(walk):
    """Preferences ('SETT') and the about dialog (help menu, first row): each
    a window of its own, a shot each."""
    walk.pointer.click(*walk.skin.center(BAR, "SETT"))
    walk.pointer.park()
    # The folder field shows the run's own temporary path.
    folder = walk.skin.rect("plugin-settings-view.xml", "ipth", (0, 0))
    window = dialog_shot(walk, "preferences", masks=[folder])
    if window:
        close_dialog(walk, window, "preferences")
    open_about(walk)
    walk.pointer.park()
    window = dialog_shot(walk, "about")
    if window:
        close_dialog(walk, window, "about")


PREFS = "plugin-settings-view.xml"


def stored_preferences(walk):
    """The shared preferences file as the editor last saved it."""
    path = os.path.join(walk.env["XDG_CONFIG_HOME"], "Vantrel", "Ironwake", "Ironwake.prefs")
    with open(path) as f:
        return json.load(f)


def open_preferences(walk):
    walk.pointer.click(*walk.skin.center(BAR, "SETT"))
    walk.pointer.park()
    return dialog_window(walk)


def step_preferences_tuner_mute(walk):
    """A pointer click on the preferences dialog's tuner-mute toggle ('mute')
    turns it over; closing the dialog stores the new setting, and the next
    showing shows it. A second click turns it back."""
    muted = stored_preferences(walk).get("TunerMute", True)
    toggle = walk.skin.rect(PREFS, "mute", (0, 0))

    def toggle_shot(window, on):
        saved = walk.shots.window
        walk.shots.window = window
        try:
            walk.shots.check("preferences-tuner-mute-%s" % ("on" if on else "off"), crop=toggle)
        finally:
            walk.shots.window = saved

    for turn in range(2):
        window = open_preferences(walk)
        if not walk.check(window is not None, "preferences: a dialog window opens"):
            return
        toggle_shot(window, muted)
        # The dialog's window is its panel; a new window takes its first
        # motion as the pointer's entry.
        pointer = e2e_session.Pointer(window, walk.env)
        x, y = walk.skin.center(PREFS, "mute", (0, 0))
        pointer.move(x - 4, y)
        pointer.click(x, y)
        walk.pointer.park()
        toggle_shot(window, not muted)
        if not close_dialog(walk, window, "preferences"):
            return
        stored = stored_preferences(walk).get("TunerMute")
        walk.check(stored is (not muted), "click %d on the tuner-mute toggle stores TunerMute %s (was %s)" %
                   (turn + 1, stored, muted))
        muted = not muted


def open_about(walk):
    """The help menu's first row. The menu shows once the editor's run loop
    has taken the press, which on a loaded machine (or a just opened editor)
    can come after the motions meant for it: a try that opens no dialog
    closes the menu with Escape and goes again, a little slower."""
    x, y, w, h = walk.skin.rect(BAR, "hlpb")
    # The menu opens left of the button (x 966-1116), rows of 27 pixels under
    # a margin of 10. It lights a row only from the second motion over it.
    row_y = y + 10 + 13
    for attempt in range(3):
        walk.pointer.click(x + w // 2, y + h // 2)
        time.sleep(0.3 * attempt)
        walk.pointer.move(1081, row_y)
        walk.pointer.click(1083, row_y)
        walk.pointer.park()
        if dialog_window(walk, timeout=3.0):
            return
        print("-- the help menu opened no dialog on try %d" % (attempt + 1), flush=True)
        walk.pointer.key("Escape")


def step_own_standalone(walk):
    """Our own program's name: the tempo field shows; 90 typed in it reaches
    the state's tempo (0xD00); the about dialog names the host's version."""
    walk.check(walk.host.ready["attached"] == 0, "attached answers 0 in our own program")
    walk.check(not walk.shots.region_is_plain(walk.skin.rect(MAIN, "BPMW")), "the tempo field shows")
    x, y = walk.skin.center(MAIN, "BPMW/TMPO")
    walk.pointer.click(x, y)
    walk.pointer.click(x, y)
    walk.pointer.key("ctrl+a")
    walk.pointer.key("BackSpace")
    walk.pointer.type("90")
    walk.pointer.key("Return")
    walk.pointer.park()
    time.sleep(0.5)
    tempo = walk.state()[0xD00]
    walk.check(abs(tempo - 90.0) < 1e-3, "the state's tempo is %s" % tempo)
    walk.shots.check("own-standalone", crop=walk.skin.rect(MAIN, "BPMW"))
    open_about(walk)
    walk.pointer.park()
    window = dialog_shot(walk, "own-standalone-about")
    if window:
        close_dialog(walk, window, "own-standalone-about")


STOMP_PAGE = "app-view-stompboxes.xml"
POST_PAGE = "app-view-postfx.xml"


def table_entry(walk, table, placeholder):
    entry = [e for e in walk.tables[table] if e.get("placeholder") == placeholder][0]
    return entry, {r["control"]: r["param"] for r in entry["rows"]}


def knob_on(page, page_file, table, placeholder, knob):
    """A step that turns one knob of a pedal or post-effect panel, after
    switching the effect on ('BYPS') where it is off, so that it is heard."""
    def step(walk):
        show_page(walk, page)
        entry, params = table_entry(walk, table, placeholder)
        x, y, _, _ = walk.skin.rect(page_file, placeholder, PAGE_ORIGIN)
        if "BYPS" in params and not walk.state()[params["BYPS"]]:
            walk.pointer.click(*walk.skin.center(entry["skin"], "BYPS", (x, y)))
            walk.pointer.park()
            time.sleep(0.5)
            walk.check(walk.state()[params["BYPS"]] is True, "%s switched on" % entry["skin"])
        turn(walk, entry["skin"], (x, y), knob, params[knob], "page-%d-%s-turned" % (page, knob.lower()))
    step.__name__ = "step_page_%d_%s" % (page, knob.lower())
    return step


def step_mixer_pan(walk):
    """The mixer page: channel 1's pan knob (0x800)."""
    show_page(walk, 3)
    turn(walk, CAB_PAGE, PAGE_ORIGIN, "ch_1/PAN_", 0x800, "page-3-pan-turned", crop=walk.skin.rect(CAB_PAGE, "ch_1",
                                                                                           PAGE_ORIGIN))


# The treadle's own rectangle inside the wah panel's 'POSI' element: presses
# outside it belong to what lies behind.
TREADLE = (9, 11, 224, 397)


def step_kesh_treadle(walk):
    """Kesh's wah treadle: a drag on it rocks the wah (0x1701 in the state);
    a press beside it, still inside its element, reaches the widget behind."""
    show_page(walk, 1)
    entry, params = table_entry(walk, "pedal", "fx01")
    x, y, _, _ = walk.skin.rect(STOMP_PAGE, "fx01", PAGE_ORIGIN)
    px, py, pw, ph = walk.skin.rect(entry["skin"], "POSI", (x, y))
    if not walk.check(pw >= 225 and ph >= 398, "the wah panel's 'POSI' is %dx%d, the treadle's 225x398 at least" %
                      (pw, ph)):
        return
    old = walk.state()[0x1701]
    since = walk.host.mark()
    walk.pointer.drag(px + 110, py + 300, 0, -100)
    walk.pointer.park()
    time.sleep(0.5)
    new = walk.state()[0x1701]
    walk.check(new != old, "the treadle drag moves 0x1701 from %s to %s" % (old, new))
    walk.check(one_gesture(edits_of(walk, since, 0x1701)), "the treadle drag is one gesture for 0x1701")
    walk.shots.check("treadle-rocked", masks=io_meter_masks(walk))
    # Beside the treadle, inside its element: the first control of the panel
    # under a point of the element that the treadle leaves out.
    target = None
    for widget in walk.skin.panel(entry["skin"]).iter():
        if widget.tag not in ("toggle_widget", "pushbutton_widget") or widget.get("id") in (None, "POSI"):
            continue
        bx, by, bw, bh = walk.skin.rect(entry["skin"], widget.get("id"), (x, y))
        for tx, ty in ((bx + bw // 2, by + bh // 2), (px + TREADLE[0] // 2, by + bh // 2)):
            in_element = px <= tx < px + pw and py <= ty < py + ph
            on_treadle = (px + TREADLE[0] <= tx <= px + TREADLE[2]) and (py + TREADLE[1] <= ty <= py + TREADLE[3])
            if in_element and not on_treadle and bx <= tx < bx + bw and by <= ty < by + bh:
                target = (widget.get("id"), tx, ty)
                break
        if target:
            break
    if not walk.check(target is not None, "a control lies behind the treadle's element, beside the treadle"):
        return
    name, tx, ty = target
    pid = params.get(name)
    before = walk.state()[pid] if pid is not None else None
    walk.pointer.click(tx, ty)
    walk.pointer.park()
    time.sleep(0.5)
    walk.check(pid is not None and walk.state()[pid] != before, "a press beside the treadle reaches '%s'" % name)


# Run in a host named as our own standalone program names itself.
step_own_standalone.own_program = True


def step_about_host_version(walk):
    """In our own program a click on the about dialog's version line shows
    the program's own version."""
    open_about(walk)
    walk.pointer.park()
    window = dialog_window(walk)
    if not walk.check(window is not None, "own-standalone-about-host: a dialog window opens"):
        return
    # A click on the version line shows our program's own version; the
    # dialog's window is its panel, the line on the about page.
    x, y = walk.skin.center("plugin_about.xml", "atvA/appv", (0, 0))
    # A new window takes its first motion as the pointer's entry.
    pointer = e2e_session.Pointer(window, walk.env)
    pointer.move(x - 4, y)
    pointer.click(x, y)
    time.sleep(0.5)
    saved = walk.shots.window
    walk.shots.window = window
    try:
        line = walk.skin.rect("plugin_about.xml", "atvA/appv", (0, 0))
        walk.shots.check("own-standalone-about-host", crop=line)
    finally:
        walk.shots.window = saved
    big = walk.shots.out + "/own-standalone-about-host-big.png"
    subprocess.run(["convert", walk.shots.out + "/own-standalone-about-host.png", "-negate", "-scale", "300%",
                    big], check=True)
    text = subprocess.run(["tesseract", big, "-", "--psm", "7"], capture_output=True, text=True).stdout.strip()
    walk.check("Application" in text and "1.00" in text,
               "the about dialog's version line names the program's version: %r" % text)
    close_dialog(walk, window, "own-standalone-about-host")


step_about_host_version.own_program = True


class Variant:
    def __init__(self, key, product, extension, presets, steps, waiting):
        self.key = key
        self.product = product
        self.bundle = product + ".vst3"
        self.extension = extension
        self.presets = presets
        # What the test runs, and the steps that wait for the editor (below);
        # the walkthrough runs those too with --steps all.
        self.steps = steps
        self.waiting = waiting


# Two presets each: a loud bright one and a quiet one (output level 0x201).
PRESETS = [("Bright Lead", ["201=f:0"]), ("Quiet Room", ["201=f:-12"])]

SHARED = [step_open, step_pages, step_amp_rows]

# Steps that wait for a fault of the editor go in a variant's second list
# (run with --steps all).
VARIANTS = {
    "vorn": Variant("vorn", "Vorn", "vorn", PRESETS,
                    SHARED + [step_load_preset, step_drawer_learn, step_master_knob, step_cab_pickers,
                              step_preferences_about, step_tuner, step_preferences_tuner_mute, step_own_standalone,
                              step_about_host_version],
                    []),
    "kesh": Variant("kesh", "Kesh", "kesh", PRESETS,
                    SHARED + [knob_on(1, STOMP_PAGE, "pedal", "fx02", "GAIN"),
                              knob_on(4, POST_PAGE, "post", "pfx2", "MIX_"), step_master_knob, step_mixer_pan,
                              step_kesh_treadle],
                    []),
    "ulvo": Variant("ulvo", "Ulvo", "ulvo", PRESETS,
                    SHARED + [knob_on(1, STOMP_PAGE, "pedal", "fx02", "GAIN"),
                              knob_on(4, POST_PAGE, "post", "pfx2", "DCAY"), step_master_knob, step_mixer_pan],
                    []),
}
