"""The standalone's audio settings dialog on a real (virtual) X server.

Usage: check_audio_settings_x11.py PROBE RES_DIR OUT_DIR

The probe opens the dialog from RES_DIR against its own JACK dummy server;
the JACK device and the first MIDI input are chosen, the picture goes to
OUT_DIR through ImageMagick's import, and once the dialog has closed
python's json reads the preferences file it wrote and finds the types the
standalone's next start reads back.
"""
import json
import os
import subprocess
import sys


def main(probe, res, out):
    os.makedirs(out, exist_ok=True)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(out, 'config'))
    process = subprocess.Popen([probe, 'settings', res], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                               env=env)

    def say(line):
        process.stdin.write(line + '\n')
        process.stdin.flush()

    words = process.stdout.readline().rstrip('\n').split(' ', 2)
    if len(words) != 3 or words[0] != 'ready':
        print(f'probe said {words!r}')
        return 1
    dialog, prefs = words[1], words[2]
    say('device')
    say('midi')
    say('sync')
    if process.stdout.readline().strip() != 'synced':
        print('no sync')
        return 1
    picture = os.path.join(out, 'audio-settings.png')
    subprocess.run(['/usr/bin/import', '-window', dialog, picture], check=True)
    say('quit')
    tail = process.stdout.readline().split(' ', 1)
    process.wait(timeout=60)
    if process.returncode != 0 or not tail or tail[0] != 'done':
        print(f'probe ended with {process.returncode}, said {tail!r}')
        return 1

    with open(prefs, encoding='utf-8') as f:
        stored = json.load(f)
    faults = []

    def expect(key, kind, value=None):
        got = stored.get(key)
        if type(got) is not kind or (value is not None and got != value):
            faults.append(f'{key}: {got!r}, want {kind.__name__} {value!r}')

    expect('DeviceName', str, 'system')
    expect('HWSampleRate', int, 48000)
    expect('HWBufferSize', int, 128)
    expect('InputChannel', int, 0)
    expect('OutputChannel', int, 0)
    expect('HostTempo', float, 120.0)
    expect('TempoValid', bool, True)
    midi = stored.get('MidiDevices')
    if not isinstance(midi, dict) or set(midi) != {'MidiDeviceName0', 'MidiDeviceTag0'}:
        faults.append(f'MidiDevices: {midi!r}')
    elif not isinstance(midi['MidiDeviceName0'], str) or type(midi['MidiDeviceTag0']) is not int:
        faults.append(f'MidiDevices types: {midi!r}')
    for fault in faults:
        print(fault)
    print(f'picture: {picture}; preferences: {prefs}')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:4]))
