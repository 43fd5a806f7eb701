#!/usr/bin/env bash
# The real program under Xvfb, driven by real X input: started alone on
# fresh settings it shows the startup dialog over its frame window; then
# it shows the about box from the Help menu, adds a file location in the
# File locations dialog and ends through File Exit, writing its settings. Screenshots stay in the folder given for a person to
# look at; the test fails when the window's screenshot is blank or the about
# box changed nothing on the screen.
#
#   window_end_to_end.sh TAVLIN SHOT_FOLDER
set -euo pipefail

tavlin=$(realpath "$1")
shots=$(realpath -m "$2")
mkdir -p "$shots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -z "${TAVLIN_UNDER_XVFB:-}" ]; then
  export TAVLIN_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

unset QT_QPA_PLATFORM
export LSAN_OPTIONS="suppressions=$(dirname "$(realpath "$0")")/desktop_leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work HOME=$work/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }
# The number of colours in a screenshot: a blank screen has one.
colours() { identify -format '%k' "$1"; }

"$tavlin" > "$work/out.txt" 2>&1 &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tavlin 2\.0$' | head -1) ||
  fail "the frame window did not appear: $(cat "$work/out.txt")"
xdotool windowfocus --sync "$window"
startup=$(timeout 10 xdotool search --sync --onlyvisible --name '^Startup$' | head -1) ||
  fail "fresh settings show no startup dialog"
sleep 0.5
import -window root "$shots/startup.png"
xdotool windowfocus --sync "$startup"
xdotool key Escape
sleep 0.5
xdotool windowfocus --sync "$window"
sleep 1
import -window root "$shots/frame.png"
[ "$(colours "$shots/frame.png")" -gt 8 ] || fail "the screenshot of the frame is blank"
changed=$(compare -metric AE "$shots/startup.png" "$shots/frame.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 100 ] 2>/dev/null || fail "the startup dialog did not close ($changed)"

xdotool key alt+h
sleep 0.5
xdotool key a
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About$' | head -1) || fail "no about box"
sleep 0.5
import -window root "$shots/about.png"
changed=$(compare -metric AE "$shots/frame.png" "$shots/about.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 100 ] 2>/dev/null || fail "the about box changed nothing on the screen ($changed)"
xdotool key Return
sleep 0.5

xdotool windowfocus --sync "$window"
xdotool key alt+f
sleep 0.5
xdotool key f
setup=$(timeout 10 xdotool search --sync --onlyvisible --name '^File locations$' | head -1) || fail "no File locations dialog"
sleep 0.5
xdotool key Tab space
timeout 10 xdotool search --sync --onlyvisible --name '^Edit file location$' > /dev/null || fail "Add shows no edit dialog"
sleep 0.5
xdotool type --delay 50 Work
xdotool key Return
sleep 0.5
import -window root "$shots/locations.png"
xdotool windowfocus --sync "$setup"
xdotool key Escape
sleep 0.5

xdotool windowfocus --sync "$window"
xdotool key alt+f
sleep 0.5
xdotool key x
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  fail "File Exit did not end the program"
fi
wait "$pid" || fail "the program ended with an error: $(cat "$work/out.txt")"
ini=$XDG_CONFIG_HOME/tavlin/TAVLIN32.INI
[ -f "$ini" ] || fail "no settings were written"
grep -q '^ShowStartupDialog=On' "$ini" || fail "the settings lack their status: $(cat "$ini")"
# Cancelling the startup dialog keeps it for the next start.
grep -qx "Work=$HOME/" "$ini" || fail "the new location is not in the settings: $(cat "$ini")"
echo "The window opened, showed the about box, added a location and ended through File Exit"
