#!/usr/bin/env bash
# The real program under Xvfb, driven by real X input: started alone on
# fresh settings it shows the startup dialog over its frame window; then
# it shows the about box from the Help menu, adds a file location in the
# File locations dialog and ends through File Exit, writing its settings. Screenshots stay in the folder given for a person to
# look at; the test fails when the window's screenshot is blank or the about
# box changed nothing on the screen.
#
# Then it opens a copy of the tour given on the command line (no startup
# dialog), types a paragraph, types an equation after F2, runs the
# Evaluate engine by its keystroke on an equation of the tour, saves with
# Ctrl+S and ends through File Exit; the saved file must hold the typed
# text, the typed equation and the engine's result, as `tavlin info` and
# `tavlin convert` read it, and the document area must have changed
# between the screenshots before and after.
#
#   window_end_to_end.sh TAVLIN SHOT_FOLDER SOURCE_FOLDER
set -euo pipefail

tavlin=$(realpath "$1")
shots=$(realpath -m "$2")
source=$(realpath "$3")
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
# After File Exit: the program ends within ten seconds without an error.
exited() {
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.2; done
  if kill -0 "$1" 2>/dev/null; then
    import -window root "$shots/exit-failed.png"
    kill "$1"
    fail "File Exit did not end the program ($3)"
  fi
  wait "$1" || fail "the program ended with an error ($3): $(cat "$2")"
}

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
exited "$pid" "$work/out.txt" "the frame"
ini=$XDG_CONFIG_HOME/tavlin/TAVLIN32.INI
[ -f "$ini" ] || fail "no settings were written"
grep -q '^ShowStartupDialog=On' "$ini" || fail "the settings lack their status: $(cat "$ini")"
# Cancelling the startup dialog keeps it for the next start.
grep -qx "Work=$HOME/" "$ini" || fail "the new location is not in the settings: $(cat "$ini")"

# ---- The tour, as the program's library and examples lie beside each other
mkdir -p "$work/tour/examples" "$work/tour/library"
cp "$source/examples/welcome.equ" "$work/tour/examples/"
cp "$source/library/standard.equ" "$source/library/standard.rul" "$work/tour/library/"
doc=$work/tour/examples/welcome.equ
"$tavlin" "$work/tour/library/../examples/welcome.equ" > "$work/out2.txt" 2>&1 &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tavlin 2\.0$' | head -1) ||
  fail "the frame window did not appear for the tour: $(cat "$work/out2.txt")"
xdotool windowfocus --sync "$window"
sleep 1.5
if xdotool search --onlyvisible --name '^Startup$' > /dev/null 2>&1; then fail "a named file still shows the startup dialog"; fi
import -window root "$shots/before.png"
# The document area: the child window below the menu and tool bars.
area() { convert "$1" -crop 700x400+10+80 +repage "$2"; }
area "$shots/before.png" "$work/before-area.png"
[ "$(colours "$work/before-area.png")" -gt 8 ] || fail "the document area is blank before editing"

# A paragraph: at the end of the heading, then a new one after Enter.
xdotool mousemove 300 101 click 1
sleep 0.3
xdotool key End
xdotool type --delay 40 ' and more'
xdotool key Return
xdotool type --delay 40 'A paragraph typed through X.'
sleep 0.5
import -window root "$shots/typed.png"
# An equation: a new line at the end of the tour, F2, then its name.
xdotool key ctrl+End Return Down F2
sleep 0.3
xdotool type --delay 60 'abc'
xdotool key Escape
# Evaluate (F9) on the fourth equation of the tour, 2*3 + 1/4.
xdotool key ctrl+Home ctrl+Down ctrl+Down ctrl+Down ctrl+Down
sleep 0.3
xdotool key F9
sleep 2
import -window root "$shots/after.png"
area "$shots/after.png" "$work/after-area.png"
[ "$(colours "$work/after-area.png")" -gt 8 ] || fail "the document area is blank after editing"
changed=$(compare -metric AE "$work/before-area.png" "$work/after-area.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 500 ] 2>/dev/null || fail "editing changed nothing in the document area ($changed)"

xdotool key ctrl+s
sleep 1
xdotool windowfocus --sync "$window"
xdotool key alt+f
sleep 0.5
xdotool key x
exited "$pid" "$work/out2.txt" "the tour"

objects=$("$tavlin" info --objects "$doc") || fail "tavlin info cannot read the saved tour"
for want in 'paragraph: Welcome to Tavlin and more' 'paragraph: A paragraph typed through X.' 'equation: abc'; do
  grep -qxF "$want" <<< "$objects" || fail "the saved tour lacks '$want': $objects"
done
# The result is a number, printed with its notation and its digits.
grep -qE '^equation: (.*[^0-9.])?6\.25([^0-9].*)?$' <<< "$objects" || fail "the saved tour lacks the result 6.25: $objects"
if grep -qF 'equation: Add(Mult(2, 3), Div(1, 4))' <<< "$objects"; then fail "the engine's input is still in the tour"; fi
"$tavlin" convert "$doc" "$work/tour.txt" > /dev/null || fail "tavlin convert cannot export the saved tour"
grep -qF 'A paragraph typed through X.' "$work/tour.txt" || fail "the text export lacks the typed paragraph"
grep -qF '6.25' "$work/tour.txt" || fail "the text export lacks the engine's result"
echo "The window opened, showed the about box, added a location and ended through File Exit;" \
  "on the tour it took typed text, an equation and an engine's result, and saved them"
