"""Every gallery scene in a real X11 window against its headless render.

Usage: check_x11_gallery.py GALLERY OUT_DIR

Per scene (from "GALLERY list"): "render SCENE" draws it headless; "show
SCENE" opens it in an X11 window and prints its id, and ImageMagick's
import takes the window's pixels from the server. The two pictures must be
identical in RGB (python3-pil, tolerance 0), and neither may hold a pure
red (255, 0, 0) pixel: backing surfaces start red, so red on the screen is
a repaint that never came. OUT_DIR keeps SCENE-render.png, SCENE-x11.png
and, where they differ, SCENE-diff.png (differing pixels white on black).
The pointer is parked off the windows first, so that no hover differs.

Scenes with a knob to drag (DRAGS) are then turned by a real user's
drag: xdotool presses on the knob, moves 40 px up in 5-px steps and
releases. The gallery must print '!vcb', rising '!avc' values and '!vce'
from the knob, ending at the value the same drag driven headless ends at,
and the window's picture must then equal the headless picture after that
drag. A double click on the knob must then print its default value.

Scenes with a number field to step (NUMBERS) are then wheeled and
dragged by a real user: xdotool clicks wheel button 4 twice over the
field, then presses, moves 7 px up in one step and releases. The '!avc'
values the field prints must equal those of the same input driven
headless, and the window's picture must then equal that drive's picture.

Scenes with a wheel target (WHEELS) get one notch towards the user there
from xdotool (button 5); the window's picture afterwards must equal the
headless render of the same notch driven.

Scenes with an image menu (IMAGE_MENUS) have xdotool click it open, move
to an item and click: the gallery must print one '!avc' from the menu
with that item's id, as the same events driven headless do.

Scenes with a list box (LIST_DOUBLE_CLICKS) get a real user's double
click on one of its rows from xdotool: the gallery must print exactly one
'!lbd', from that list and naming that row, as the same double click
driven headless does.

Scenes with a sortable table (SORTS) have xdotool click one of its
column headers twice: the first click must make the gallery print one
'!tcs' from the table (a new sort column), the second one '!tsc' (the
direction reversed), as the same clicks driven headless do; the window's
picture of the re-sorted rows must then equal that drive's picture.

Scenes with a click target (CLICKS) are then used by a real user's input:
xdotool clicks the target's middle in the shown window, then presses
Return (the click gave it the focus); each must make the gallery print
exactly one '!bp_' from the target, as the same click driven headless
("drive SCENE EVENTS.json") does.
"""
import json
import os
import subprocess
import sys

from PIL import Image, ImageChops

PURE_RED = (255, 0, 0)
XDOTOOL = '/usr/bin/xdotool'
# scene: (id, x, y) of a push button to click.
CLICKS = {'buttons': (72, 59, 384)}
# scene: (id, x, y, default) of a knob to drag up and double-click.
DRAGS = {'values': (75, 210, 62, 50)}
# scene: (id, x, y) of a number field to wheel and drag.
NUMBERS = {'fields': (81, 100, 182)}
NUMBER_DRAG = 7
DRAG_STEPS = 8
DRAG_STEP = 5
# scene: (x, y) over a wrapped widget the wheel scrolls.
WHEELS = {'scroll': (100, 120)}
# scene: (id, x, y) of an image menu, (x, y) of an item in its open menu and that item's id.
IMAGE_MENUS = {'indicators': (74, 270, 136, 270, 172, 1)}
# scene: (id, x, y) of a list box and the id of the row there, to double-click.
LIST_DOUBLE_CLICKS = {'lists': (80, 116, 96, 3)}
# scene: (id, x, y) of a column header of a table that sorts.
SORTS = {'tables': (92, 571, 258)}
# Between the two clicks on a column header, longer than a double click.
SORT_PAUSE_MS = 600


class Shown:
    def __init__(self, gallery, scene):
        self.process = subprocess.Popen([gallery, 'show', scene], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)

    def read(self):
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError('the gallery ended early')
        return line.strip()

    def window(self):
        # Notifications come as JSON lines; the window's line is the first
        # that is not one.
        while True:
            line = self.read()
            if line.startswith('window '):
                return line.split()[1]

    def sync(self):
        """The JSON lines printed before the window settled, decoded."""
        self.process.stdin.write('sync\n')
        self.process.stdin.flush()
        heard = []
        while True:
            line = self.read()
            if line == 'synced':
                return heard
            heard.append(json.loads(line))

    def close(self):
        self.process.stdin.write('quit\n')
        self.process.stdin.flush()
        return self.process.wait(timeout=30)


def red_pixels(image):
    return sum(1 for p in image.getdata() if p == PURE_RED)


def clicks(heard, target):
    return sum(1 for h in heard if h['code'] == '!bp_' and h['id'] == target)


def check_input(gallery, scene, window, shown, out_dir, failures):
    target, x, y = CLICKS[scene]
    subprocess.run([XDOTOOL, 'mousemove', '--window', window, str(x), str(y), 'click', '1'], check=True)
    heard = shown.sync() + shown.sync()
    if clicks(heard, target) != 1 or any(h['code'] == '!bp_' and h['id'] != target for h in heard):
        failures.append(f'{scene}: a click at ({x}, {y}) printed {heard}, not one !bp_ from {target}')
    subprocess.run([XDOTOOL, 'key', 'Return'], check=True)
    heard = shown.sync() + shown.sync()
    if clicks(heard, target) != 1:
        failures.append(f'{scene}: Return printed {heard}, not one !bp_ from {target}')
    events = os.path.join(out_dir, f'{scene}-click.json')
    with open(events, 'w') as f:
        json.dump([{'event': 'motion', 'x': x, 'y': y}, {'event': 'press', 'button': 1, 'x': x, 'y': y},
                   {'event': 'release', 'button': 1, 'x': x, 'y': y}], f)
    driven = subprocess.run([gallery, 'drive', scene, events, os.path.join(out_dir, f'{scene}-click.png')],
                            check=True, capture_output=True, text=True).stdout
    driven_heard = [json.loads(line) for line in driven.splitlines()]
    if clicks(driven_heard, target) != 1:
        failures.append(f'{scene}: the headless click printed {driven_heard}, not one !bp_ from {target}')


def knob_heard(heard, target):
    return [(h['code'], h['value']) for h in heard
            if h['id'] == target and h['code'] in ('!vcb', '!avc', '!vce')]


def check_drag(gallery, scene, window, shown, out_dir, failures):
    target, x, y, default = DRAGS[scene]
    points = [(x, y - DRAG_STEP * k) for k in range(1, DRAG_STEPS + 1)]
    xdo = [XDOTOOL, 'mousemove', '--window', window, str(x), str(y), 'mousedown', '1']
    for px, py in points:
        xdo += ['mousemove', '--window', window, str(px), str(py)]
    xdo += ['mouseup', '1']
    subprocess.run(xdo, check=True)
    heard = knob_heard(shown.sync() + shown.sync(), target)
    shot = os.path.join(out_dir, f'{scene}-drag-x11.png')
    subprocess.run(['/usr/bin/import', '-window', window, shot], check=True)

    events = os.path.join(out_dir, f'{scene}-drag.json')
    with open(events, 'w') as f:
        json.dump([{'event': 'motion', 'x': x, 'y': y}, {'event': 'press', 'button': 1, 'x': x, 'y': y}]
                  + [{'event': 'motion', 'x': px, 'y': py} for px, py in points]
                  + [{'event': 'release', 'button': 1, 'x': points[-1][0], 'y': points[-1][1]}], f)
    render = os.path.join(out_dir, f'{scene}-drag-render.png')
    driven = subprocess.run([gallery, 'drive', scene, events, render], check=True, capture_output=True,
                            text=True).stdout
    expected = knob_heard([json.loads(line) for line in driven.splitlines()], target)
    values = [v for code, v in heard if code == '!avc']
    # The window system may merge motions, so only the shape and the end
    # must match the headless drag's.
    if (not heard or heard[0][0] != '!vcb' or heard[-1][0] != '!vce' or not values
            or values != sorted(values) or values[-1] != [v for c, v in expected if c == '!avc'][-1]):
        failures.append(f'{scene}: the drag printed {heard}; headless {expected}')
    compare(scene + '-drag', render, shot, out_dir, failures)

    subprocess.run([XDOTOOL, 'mousemove', '--window', window, str(x + 6), str(y + 6),
                    'click', '--repeat', '2', '--delay', '60', '1'], check=True)
    heard = knob_heard(shown.sync() + shown.sync(), target)
    values = [v for code, v in heard if code == '!avc']
    if values != [default]:
        failures.append(f'{scene}: the double click printed {heard}, not the default {default}')


def check_number(gallery, scene, window, shown, out_dir, failures):
    target, x, y = NUMBERS[scene]
    lines = []
    for _ in range(2):
        subprocess.run([XDOTOOL, 'mousemove', '--window', window, str(x), str(y), 'click', '4'], check=True)
        lines += shown.sync()
    subprocess.run([XDOTOOL, 'mousemove', '--window', window, str(x), str(y), 'mousedown', '1',
                    'mousemove', '--window', window, str(x), str(y - NUMBER_DRAG), 'mouseup', '1'], check=True)
    lines += shown.sync() + shown.sync()
    heard = [v for c, v in knob_heard(lines, target) if c == '!avc']
    shot = os.path.join(out_dir, f'{scene}-number-x11.png')
    subprocess.run(['/usr/bin/import', '-window', window, shot], check=True)

    events = os.path.join(out_dir, f'{scene}-number.json')
    wheel = [{'event': 'motion', 'x': x, 'y': y}]
    for _ in range(2):
        wheel += [{'event': 'press', 'button': 4, 'x': x, 'y': y}, {'event': 'release', 'button': 4, 'x': x, 'y': y}]
    with open(events, 'w') as f:
        json.dump(wheel + [{'event': 'press', 'button': 1, 'x': x, 'y': y},
                           {'event': 'motion', 'x': x, 'y': y - NUMBER_DRAG},
                           {'event': 'release', 'button': 1, 'x': x, 'y': y - NUMBER_DRAG}], f)
    render = os.path.join(out_dir, f'{scene}-number-render.png')
    driven = subprocess.run([gallery, 'drive', scene, events, render], check=True, capture_output=True,
                            text=True).stdout
    expected = [v for c, v in knob_heard([json.loads(line) for line in driven.splitlines()], target) if c == '!avc']
    if not expected or heard != expected:
        failures.append(f'{scene}: the wheel and drag printed {heard}; headless {expected}')
    compare(scene + '-number', render, shot, out_dir, failures)


def picks(heard, target, value):
    return [h for h in heard if h['code'] == '!avc' and h['id'] == target and h['value'] == value]


def check_image_menu(gallery, scene, window, shown, out_dir, failures):
    target, x, y, item_x, item_y, value = IMAGE_MENUS[scene]
    subprocess.run([XDOTOOL, 'mousemove', '--window', window, str(x), str(y), 'click', '1'], check=True)
    shown.sync()
    subprocess.run([XDOTOOL, 'mousemove', '--window', window, str(item_x), str(item_y - 4)], check=True)
    shown.sync()
    subprocess.run([XDOTOOL, 'mousemove', '--window', window, str(item_x), str(item_y), 'click', '1'], check=True)
    heard = shown.sync() + shown.sync()
    avc = [h for h in heard if h['code'] == '!avc']
    if len(picks(heard, target, value)) != 1 or len(avc) != 1:
        failures.append(f'{scene}: picking item {value} of the image menu printed {heard}, not one !avc')
    events = os.path.join(out_dir, f'{scene}-image-menu.json')
    with open(events, 'w') as f:
        json.dump([{'event': 'motion', 'x': x, 'y': y}, {'event': 'press', 'button': 1, 'x': x, 'y': y},
                   {'event': 'release', 'button': 1, 'x': x, 'y': y},
                   {'event': 'motion', 'x': item_x, 'y': item_y - 4}, {'event': 'motion', 'x': item_x, 'y': item_y},
                   {'event': 'press', 'button': 1, 'x': item_x, 'y': item_y},
                   {'event': 'release', 'button': 1, 'x': item_x, 'y': item_y}], f)
    driven = subprocess.run([gallery, 'drive', scene, events, os.path.join(out_dir, f'{scene}-image-menu.png')],
                            check=True, capture_output=True, text=True).stdout
    driven_heard = [json.loads(line) for line in driven.splitlines()]
    if len(picks(driven_heard, target, value)) != 1:
        failures.append(f'{scene}: the headless pick printed {driven_heard}, not one !avc of {value}')


def activations(heard):
    return [(h['id'], h.get('item')) for h in heard if h['code'] == '!lbd']


def check_list_double_click(gallery, scene, window, shown, out_dir, failures):
    target, x, y, item = LIST_DOUBLE_CLICKS[scene]
    subprocess.run([XDOTOOL, 'mousemove', '--window', window, str(x), str(y),
                    'click', '--repeat', '2', '--delay', '60', '1'], check=True)
    heard = shown.sync() + shown.sync()
    if activations(heard) != [(target, item)]:
        failures.append(f'{scene}: a double click on row {item} printed {heard}, not one !lbd of it')
    events = os.path.join(out_dir, f'{scene}-double-click.json')
    click = [{'event': 'press', 'button': 1, 'x': x, 'y': y}, {'event': 'release', 'button': 1, 'x': x, 'y': y}]
    with open(events, 'w') as f:
        json.dump([{'event': 'motion', 'x': x, 'y': y}] + click + click, f)
    driven = subprocess.run([gallery, 'drive', scene, events, os.path.join(out_dir, f'{scene}-double-click.png')],
                            check=True, capture_output=True, text=True).stdout
    driven_heard = [json.loads(line) for line in driven.splitlines()]
    if activations(driven_heard) != [(target, item)]:
        failures.append(f'{scene}: the headless double click printed {driven_heard}, not one !lbd of row {item}')


def sort_codes(heard, target):
    return [h['code'] for h in heard if h['id'] == target and h['code'] in ('!tcs', '!tsc')]


def check_sort(gallery, scene, window, shown, out_dir, failures):
    target, x, y = SORTS[scene]
    shown.sync()
    heard = []
    for _ in range(2):
        subprocess.run([XDOTOOL, 'mousemove', '--window', window, str(x), str(y), 'click', '1',
                        'sleep', str(SORT_PAUSE_MS / 1000)], check=True)
        heard.append(sort_codes(shown.sync() + shown.sync(), target))
    if heard != [['!tcs'], ['!tsc']]:
        failures.append(f'{scene}: two clicks on a column header printed {heard}, not [!tcs] then [!tsc]')
    shot = os.path.join(out_dir, f'{scene}-sort-x11.png')
    subprocess.run(['/usr/bin/import', '-window', window, shot], check=True)
    click = [{'event': 'press', 'button': 1, 'x': x, 'y': y}, {'event': 'release', 'button': 1, 'x': x, 'y': y}]
    events = os.path.join(out_dir, f'{scene}-sort.json')
    with open(events, 'w') as f:
        json.dump([{'event': 'motion', 'x': x, 'y': y}] + click + [{'event': 'wait', 'ms': SORT_PAUSE_MS}] + click, f)
    render = os.path.join(out_dir, f'{scene}-sort-render.png')
    driven = subprocess.run([gallery, 'drive', scene, events, render], check=True, capture_output=True,
                            text=True).stdout
    driven_codes = sort_codes([json.loads(line) for line in driven.splitlines()], target)
    # The drive also prints what the scene's building sent.
    if driven_codes[-2:] != ['!tcs', '!tsc']:
        failures.append(f'{scene}: the headless clicks printed {driven_codes}, not !tcs then !tsc')
    compare(scene + '-sort', render, shot, out_dir, failures)


def check_wheel(gallery, scene, window, shown, out_dir, failures):
    x, y = WHEELS[scene]
    before = os.path.join(out_dir, f'{scene}-x11.png')
    shot = os.path.join(out_dir, f'{scene}-wheel-x11.png')
    subprocess.run([XDOTOOL, 'mousemove', '--window', window, str(x), str(y), 'click', '5'], check=True)
    shown.sync()
    shown.sync()
    subprocess.run(['/usr/bin/import', '-window', window, shot], check=True)
    events = os.path.join(out_dir, f'{scene}-wheel.json')
    with open(events, 'w') as f:
        json.dump([{'event': 'motion', 'x': x, 'y': y}, {'event': 'press', 'button': 5, 'x': x, 'y': y},
                   {'event': 'release', 'button': 5, 'x': x, 'y': y}], f)
    driven = os.path.join(out_dir, f'{scene}-wheel-render.png')
    subprocess.run([gallery, 'drive', scene, events, driven], check=True, stdout=subprocess.DEVNULL)
    server = Image.open(shot).convert('RGB')
    if ImageChops.difference(server, Image.open(before).convert('RGB')).getbbox() is None:
        failures.append(f'{scene}: the wheel at ({x}, {y}) changed nothing on the X server')
    compare(scene + '-wheel', driven, shot, out_dir, failures)


def compare(name, render, shot, out_dir, failures):
    diff_path = os.path.join(out_dir, f'{name}-diff.png')
    if os.path.exists(diff_path):
        os.remove(diff_path)
    headless = Image.open(render).convert('RGB')
    server = Image.open(shot).convert('RGB')
    for kind, image in (('render', headless), ('x11', server)):
        red = red_pixels(image)
        if red:
            failures.append(f'{name}: {red} pure red pixels in the {kind} picture')
    if headless.size != server.size:
        failures.append(f'{name}: render is {headless.size}, the window {server.size}')
        return
    diff = ImageChops.difference(headless, server)
    box = diff.getbbox()
    if box:
        mask = diff.convert('L').point(lambda v: 255 if v else 0)
        mask.save(diff_path)
        count = sum(1 for v in mask.getdata() if v)
        failures.append(f'{name}: {count} pixels differ within {box}; see {diff_path}')


def check_scene(gallery, scene, out_dir, failures):
    render = os.path.join(out_dir, f'{scene}-render.png')
    shot = os.path.join(out_dir, f'{scene}-x11.png')
    subprocess.run([gallery, 'render', scene, render], check=True, stdout=subprocess.DEVNULL)
    # Off every window: the pointer starts in the middle of the screen.
    subprocess.run([XDOTOOL, 'mousemove', '1279', '799'], check=True)
    shown = Shown(gallery, scene)
    try:
        window = shown.window()
        shown.sync()
        subprocess.run(['/usr/bin/import', '-window', window, shot], check=True)
        if scene in CLICKS:
            check_input(gallery, scene, window, shown, out_dir, failures)
        if scene in DRAGS:
            check_drag(gallery, scene, window, shown, out_dir, failures)
        if scene in NUMBERS:
            check_number(gallery, scene, window, shown, out_dir, failures)
        if scene in WHEELS:
            check_wheel(gallery, scene, window, shown, out_dir, failures)
        if scene in IMAGE_MENUS:
            check_image_menu(gallery, scene, window, shown, out_dir, failures)
        if scene in LIST_DOUBLE_CLICKS:
            check_list_double_click(gallery, scene, window, shown, out_dir, failures)
        if scene in SORTS:
            check_sort(gallery, scene, window, shown, out_dir, failures)
    finally:
        status = shown.close()
    if status != 0:
        failures.append(f'{scene}: show exited with {status}')
    compare(scene, render, shot, out_dir, failures)


def main():
    gallery, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    scenes = subprocess.run([gallery, 'list'], check=True, capture_output=True, text=True).stdout.split()
    if not scenes:
        print('the gallery lists no scene')
        sys.exit(1)
    failures = []
    for scene in scenes:
        check_scene(gallery, scene, out_dir, failures)
    for failure in failures:
        print(failure)
    if failures:
        sys.exit(1)
    print(f'{len(scenes)} scenes ({", ".join(scenes)}) identical on the X server and headless, '
          f'clicks, Return, knob drags, number-field wheels and drags, the scroll wheel, the image menu, '
          f'a list row double-clicked and column-header sorting alike; pictures in {out_dir}')


if __name__ == '__main__':
    main()
