#!/usr/bin/env bash
# Runs a standalone program on the X server in DISPLAY (xvfb-run gives
# one) beside a JACK dummy server of its own, with the settings in
# CONFIG_HOME (the device "system" stored, so the program plays at once),
# takes a picture of the screen with ImageMagick's import, quits the
# program with Ctrl+Q through xdotool and stops the server by its pid.
#
#   headless_run.sh PROGRAM BUNDLE INSTALL_ROOT CONFIG_HOME PICTURE
set -euo pipefail
program=$1 bundle=$2 root=$3 config=$4 picture=$5

server="ironwake-run-$$"
jackd -n "$server" -r -d dummy -r 48000 -p 256 -C 2 -P 2 >/dev/null 2>&1 &
jack=$!
stop_server() {
  kill "$jack" 2>/dev/null || true
  wait "$jack" 2>/dev/null || true
}
trap stop_server EXIT
jack_wait -s "$server" -w -t 5 >/dev/null 2>&1

mkdir -p "$config/Vantrel/Vorn"
prefs="$config/Vantrel/Vorn/Vorn.prefs"
[ -f "$prefs" ] || echo '{"DeviceName": "system", "HWSampleRate": 48000, "HWBufferSize": 128}' >"$prefs"

JACK_DEFAULT_SERVER="$server" JACK_NO_START_SERVER=1 IRONWAKE_INSTALL_ROOT="$root" XDG_CONFIG_HOME="$config" \
  "$program" --vst3-path "$bundle" >"${picture%.png}.log" 2>&1 &
pid=$!
window=$(xdotool search --sync --onlyvisible --classname K47STANDALONE | head -n 1)
sleep 2  # the editor's first paints
import -window root "$picture"
xdotool windowfocus --sync "$window" key ctrl+q
status=0
wait "$pid" || status=$?
echo "  the program ended with status $status"
echo "  picture:     $picture"
echo "  session:     $config/Vantrel/Vorn/Vorn.session"
echo "  preferences: $prefs"
exit "$status"
