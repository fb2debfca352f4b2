#!/bin/bash
# xvfb_session.sh SCREEN COMMAND...: runs COMMAND on an Xvfb server of its
# own. The server picks its display number and tells it on a descriptor
# (-displayfd) once it accepts clients, so runs started at the same moment,
# from any number of test programs, never share or race for a display.
# -noreset: a server resets when its last client leaves and refuses
# connections meanwhile, which a suite reconnecting test after test meets.
set -u
screen="$1"
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
server=$!
for _ in $(seq 200); do
  [ -s "$dir/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if ! [ -s "$dir/display" ]; then
  echo "xvfb_session: Xvfb did not start" >&2
  cat "$dir/log" >&2
  kill "$server" 2>/dev/null
  exit 1
fi
DISPLAY=":$(tr -d '[:space:]' <"$dir/display")" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
