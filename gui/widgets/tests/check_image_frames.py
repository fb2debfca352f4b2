"""Each frame of a strip as an image widget draws it, against ImageMagick.

Usage: check_image_frames.py PROBE OUT_DIR

ImageMagick draws twelve different 16 x 16 tiles (a gradient, a plasma of
a fixed seed, a checkerboard, some with alpha) and montage stacks them into
a one-column strip. The probe loads the strip as 12 frames and draws frame
k unscaled with an image widget over opaque black; convert -crop cuts tile
k out of the same strip, which is laid over black here: each colour
channel times alpha / 255, rounded to the nearest (the premultiplication a
picture with alpha is drawn through). The two must be identical in every
pixel (python3-pil).
"""
import os
import subprocess
import sys

from PIL import Image

CONVERT = '/usr/bin/convert'
MONTAGE = '/usr/bin/montage'
SIDE = 16
TILES = [
    ['gradient:red-blue'], ['gradient:#00ff00-#ffff00'], ['plasma:fractal', '-seed', '7'], ['pattern:checkerboard'],
    ['xc:#80402080'], ['gradient:none-black'], ['pattern:hexagons'], ['radial-gradient:white-#203040'],
    ['xc:white'], ['gradient:#ff000040-#0000ffc0'], ['pattern:bricks'], ['xc:#00000000'],
]


def over(pixel):
    r, g, b, a = pixel
    return tuple((c * a * 2 + 255) // 510 for c in (r, g, b)) + (255,)


def main():
    probe, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    tiles = []
    for k, tile_args in enumerate(TILES):
        path = os.path.join(out_dir, f'tile{k}.png')
        source, *options = tile_args
        subprocess.run([CONVERT, '-size', f'{SIDE}x{SIDE}', *options, source, f'PNG32:{path}'], check=True)
        tiles.append(path)
    strip = os.path.join(out_dir, 'strip.png')
    subprocess.run([MONTAGE, *tiles, '-tile', '1x', '-geometry', '+0+0', '-background', 'none', f'PNG32:{strip}'],
                   check=True)
    failures = []
    for k in range(len(TILES)):
        cut = os.path.join(out_dir, f'cut{k}.png')
        drawn = os.path.join(out_dir, f'drawn{k}.png')
        subprocess.run([CONVERT, strip, '-crop', f'{SIDE}x{SIDE}+0+{k * SIDE}', '+repage', f'PNG32:{cut}'],
                       check=True)
        subprocess.run([probe, 'frame', strip, str(len(TILES)), str(k), drawn], check=True)
        want = Image.open(cut).convert('RGBA')
        got = Image.open(drawn).convert('RGBA')
        if want.size != got.size:
            failures.append(f'frame {k}: {got.size}, the tile {want.size}')
            continue
        over_black = [over(p) for p in want.getdata()]
        differing = [i for i, (w, g) in enumerate(zip(over_black, got.getdata())) if w != g]
        if differing:
            i = differing[0]
            failures.append(f'frame {k}: {len(differing)} pixels differ, the first at ({i % SIDE}, {i // SIDE}): '
                            f'{got.getdata()[i]} for {want.getdata()[i]}')
    for failure in failures:
        print(failure)
    if failures:
        sys.exit(1)
    print(f'{len(TILES)} frames drawn by the image widget equal ImageMagick\'s crops')


if __name__ == '__main__':
    main()
