#!/usr/bin/env bash
# Makes the pictures of the user manual (Help/images/*.png), so that they show
# what the program shows now. Each picture: a fresh home with a copy of a small
# generated data file, the program started on a virtual X display, the keys
# that open the window typed into it, the window in front saved.
#
#   tools/manual-shots.sh [BUILD_DIR] [NAME...]    (make manual-shots)
# With names, only those pictures are made again.
#
# Needs Xvfb, xdotool and ImageMagick (import, convert).
set -eu
build=${1:-build}
shift || true
only=" $* "
app=$(readlink -f "$build/src/kovo-accounts")
generate=$(readlink -f "$build/tools/kovo-generate-data")
images=$(cd "$(dirname "$0")/.." && pwd)/Help/images
size=1024x700
for tool in Xvfb xdotool import convert; do
  command -v $tool >/dev/null || { echo "manual-shots: $tool is missing" >&2; exit 2; }
done
[ -x "$app" ] && [ -x "$generate" ] || { echo "manual-shots: build kovo-accounts and kovo-generate-data first" >&2; exit 2; }
mkdir -p "$images"

work=$(mktemp -d "${TMPDIR:-/tmp}/manual-shots-XXXXXX")
xvfb=""; program=""
finish() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

# A small data file of a representative, the same every time.
"$generate" --seed 20260101 --scale 0.02 --today "$(date +%F)" "$work/KovoAccData.kdf" >/dev/null

for display in $(seq 150 199); do
  [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
done
Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
sleep 1

keys() {
  local key
  for key in "$@"; do
    xdotool key --delay 60 "$key"
    sleep 0.5
  done
}

# Gives the keyboard to the window whose title starts with $1 (without a
# window manager a dialog that opens from another one may not get it).
focus() {
  local window
  window=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | tail -1)
  [ -n "$window" ] && xdotool windowfocus --sync "$window" && sleep 0.5
}

# The Data and Reports menus are walked from their first item.
data() { keys alt+d; for ((i = 0; i < $1; i++)); do keys Down; done; keys Return; }
reports() { keys alt+r; for ((i = 0; i < $1; i++)); do keys Down; done; keys Return; }

start() {
  local home="$work/home"
  rm -rf "$home"
  mkdir -p "$home/Documents" "$home/run"
  chmod 700 "$home/run"
  # With empty=1 the program starts without a data file and makes a new one.
  [ "${empty:-}" = 1 ] || cp "$work/KovoAccData.kdf" "$home/Documents/"
  (cd "$home" && HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run" \
    QT_QPA_PLATFORM=xcb exec "$app") >"$work/program.log" 2>&1 &
  program=$!
  sleep 3
}

stop() {
  kill "$program" 2>/dev/null
  wait "$program" 2>/dev/null || true
  program=""
}

# The window in front (it has the keyboard focus), without the ones behind it.
save() {
  sleep 2
  local window
  window=$(xdotool getwindowfocus 2>/dev/null) || window=""
  # Without a window manager the focus can fall back to the screen: then the
  # window on top of the others (the last one listed) is taken.
  if [ -z "$window" ] || xdotool getwindowgeometry "$window" 2>/dev/null | grep -q "Geometry: $size"; then
    window=$(xdotool search --onlyvisible --name . 2>/dev/null | tail -1)
  fi
  import -window "${window:-root}" "$work/screen.png" 2>/dev/null || import -window root "$work/screen.png"
  convert "$work/screen.png" -strip -colors 256 "PNG8:$images/$1.png"
  echo "Help/images/$1.png"
}

# shot NAME STEP...: a fresh start, the steps, the picture.
shot() {
  local name=$1
  shift
  [ "$only" = "  " ] || [[ "$only" == *" $name "* ]] || return 0
  start
  "$@"
  save "$name"
  stop
}

steps() { eval "$*"; }

# A report asks for its campaign and, on a fresh home, for the page setup
# first: both are answered with Return.

empty=1 shot wizard    steps :
shot invoices          steps :
shot campaigns         data 0
shot drops             data 1
shot customers         data 2
shot payments          data 4
shot products          data 5
shot product-entry     data 6
shot product-entry-bulk data 7
shot postcodes         data 8
shot new-customer      steps 'keys alt+f; for i in 1 2 3 4 5; do keys Down; done; keys Return'
shot new-invoice       steps 'keys ctrl+n Down Return; sleep 1; focus "New Invoice"; keys F5; sleep 1; focus "Select Product"; keys Tab Tab l i p Return; sleep 2; keys Tab Tab Down Return'
shot select-product    steps 'keys ctrl+n Down Return; sleep 1; focus "New Invoice"; keys F5; sleep 1; focus "Select Product"; keys Tab Tab l i p Return'
shot preferences       steps 'keys alt+e; for i in 1 2 3 4 5 6; do keys Down; done; keys Return'
shot drop-worksheet    steps 'reports 0; sleep 1; keys Return; sleep 1; keys Return'
shot customer-list     steps 'reports 1; sleep 1; keys Return'
shot order-forms       steps 'reports 6; sleep 1; keys Return'
shot invoice-printing  steps 'reports 7; sleep 1; keys Return'
shot choose-campaign   reports 8
shot invoice-detail    steps 'reports 8; sleep 1; keys Return; sleep 1; keys Return'
shot invoice-summary   steps 'reports 9; sleep 1; keys Return; sleep 1; keys Return'
shot packing-slips     steps 'reports 10; sleep 1; keys Return; sleep 1; keys Return'
shot delivery-list     steps 'reports 11; sleep 1; keys Return; sleep 1; keys Return'
shot tally-sheet       steps 'reports 12; sleep 1; keys Return; sleep 1; keys Return'
shot dashboard         reports 13
shot manual            steps 'keys alt+h Down Return'
shot product-exchange  steps 'keys alt+f; for i in 1 2 3 4 5 6 7; do keys Down; done; keys Right Down Return'
du -ch "$images"/*.png | tail -1
