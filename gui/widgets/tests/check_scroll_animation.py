"""The scroll container's eased animation against the curve worked by hand.

Usage: check_scroll_animation.py PROBE

For several distances the probe scrolls a wrapped panel over 1000 ms on
the default curve (cubic ease-out) and prints the start speed and every
tick that moved it. Here the same is derived from the formula alone: the
ease is (t - 1)^3 + 1; the speed is distance x 1.1 over the sum, at
t = 0, 10, 20 ... below the duration, of (1 - ease(t / duration)) x 10;
each tick moves by d = (1 - ease(elapsed since the start / duration)) x
speed x (ms since the last step), rounded half away from zero, and an axis
whose step reaches or passes the target, or rounds to 0, lands on it. The
fling distance is the same sum with the speed in it, rounded. Speeds must
agree to the last bit, positions and tick times exactly.
"""
import math
import subprocess
import sys

DURATION = 1000
TICK = 10


def ease(x):
    a = x - 1
    return a * a * a + 1


def curve_sum(duration):
    total = 0.0
    for t in range(0, duration, TICK):
        total += (1.0 - ease(t / duration)) * TICK
    return total


def speed(distance, duration):
    return distance * 1.1 / curve_sum(duration)


def round_away(d):
    # The fraction is taken off exactly: no +0.5 that could round up.
    whole = math.floor(abs(d))
    if abs(d) - whole >= 0.5:
        whole += 1
    return int(math.copysign(whole, d))


def steps(distance, duration):
    v = speed(distance, duration)
    position, last, out = 0, 0, []
    for now in range(TICK, duration + 20 * TICK, TICK):
        p = ease(now / duration)
        d = (1.0 - p) * v * (now - last)
        last = now
        n = round_away(d)
        position += n
        arrived = (n < 0 and position <= distance) or (n > 0 and position >= distance) or n == 0
        if arrived:
            position = distance
        out.append((now, position))
        if arrived:
            break
    moved, previous = [], 0
    for now, y in out:
        if y != previous:
            moved.append((now, y))
        previous = y
    return v, moved


def fling(speed_value, duration):
    total = 0.0
    for t in range(0, duration, TICK):
        total += (1.0 - ease(t / duration)) * speed_value * TICK
    return round_away(total)


def main():
    probe = sys.argv[1]
    failures = []
    for distance in (1, 7, 100, 300, 1234):
        lines = subprocess.run([probe, 'scroll', str(distance), str(DURATION)], check=True, capture_output=True,
                               text=True).stdout.split('\n')
        got_speed = float(lines[0].split()[1])
        got = [tuple(int(v) for v in line.split()) for line in lines[1:] if line]
        want_speed, want = steps(distance, DURATION)
        if got_speed != want_speed:
            failures.append(f'{distance}: speed {got_speed!r}, the formula {want_speed!r}')
        if not got or got[-1][1] != distance:
            failures.append(f'{distance}: the probe never landed on the target: {got}')
        if got != want:
            failures.append(f'{distance}: ticks {got}, the formula {want}')
    for fling_speed in (0.5, -3.25, 60.0, 999.0):
        got = int(subprocess.run([probe, 'fling', repr(fling_speed), '2000'], check=True, capture_output=True,
                                 text=True).stdout)
        want = fling(fling_speed, 2000)
        if got != want:
            failures.append(f'fling {fling_speed}: {got}, the formula {want}')
    for failure in failures:
        print(failure)
    if failures:
        sys.exit(1)
    print('speeds, per-tick positions and fling distances match the curve worked by hand')


if __name__ == '__main__':
    main()
