#!/usr/bin/env bash
# Takes the manual's screenshots from the real programs: Vantrel against its
# simulated board and Orvik with the shipped definition, on a virtual X display
# (Xvfb), driven by their menus with xdotool and captured with ImageMagick's
# import. Writes docs/manual/screenshots/*.png; the build renders the manual
# with them. Run after building (scripts/run.sh or scripts/test.sh):
#   scripts/screenshots.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
build=$(realpath "${1:-build}")
out=$repo/docs/manual/screenshots
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (apt-get install xvfb xdotool imagemagick)" >&2; exit 1; }
done
mkdir -p "$out"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number, then wait until the server answers.
display=99
while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
# A window manager that places windows at once and gives the keyboard focus to
# the window under the pointer.
printf 'RandomPlacement\nNoTitle\n' >"$work/twmrc"
twm -f "$work/twmrc" >/dev/null 2>&1 &
pids+=($!)

# The id of the visible window titled exactly NAME, waiting up to 30 s for it.
window() { timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -1; }
# Puts the pointer into the window (which the window manager then focuses).
focus() { xdotool mousemove --sync --window "$1" 5 5 click 1; xdotool windowfocus --sync "$1"; }
# Sends keys to the window titled NAME once it shows.
keys() {
  local id
  id=$(window "$1")
  shift
  focus "$id"
  xdotool key --clearmodifiers --delay 200 "$@"
}
shoot() {
  local id
  id=$(window "$1")
  sleep 0.5  # the last paint of a window just mapped
  import -window "$id" "$out/$2.png"
  echo "screenshots: $2.png ($1)"
}
# Closes the message box that a command shows (the only other window of the program).
confirm() {
  local main=$1 id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --pid "$2" 2>/dev/null | grep -v -x -e "$main" | tail -1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "screenshots: no message box appeared" >&2; exit 1; }
  focus "$id"
  xdotool key Return
}

cd "$work"
"$build/vantrel/app/vantrel" --simulate >/dev/null 2>&1 &
vantrel=$!
pids+=($vantrel)
main=$(window "Vantrel 3.3")
keys "Vantrel 3.3" alt+i Return
shoot "Firmware Version" setup-firmware-version
keys "Firmware Version" alt+8 alt+q
confirm "$main" "$vantrel"
shoot "Vantrel 3.3" main-window
keys "Vantrel 3.3" alt+e 1
shoot "Cycle 1" cycle-1
keys "Vantrel 3.3" alt+c s
shoot "SMBus Command Functions" smbus-console
keys "Vantrel 3.3" alt+c p
shoot "Polling Control" polling-control
kill "$vantrel"

# Orvik with the shipped definition, past its splash picture to the first step.
cd "$repo/orvik"
"$build/orvik/wizard/orvik" >/dev/null 2>&1 &
orvik=$!
pids+=($orvik)
wizard=$(timeout 30 xdotool search --sync --onlyvisible --pid "$orvik" | head -1)
focus "$wizard"
first=$(xdotool getwindowname "$wizard")
xdotool key Return
for _ in $(seq 100); do  # the title becomes the step's caption
  [ "$(xdotool getwindowname "$wizard")" != "$first" ] && break
  sleep 0.1
done
sleep 0.5
import -window "$wizard" "$out/orvik.png"
echo "screenshots: orvik.png ($(xdotool getwindowname "$wizard"))"
