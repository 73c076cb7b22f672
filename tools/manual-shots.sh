#!/usr/bin/env bash
# Makes the pictures of the user manual (Help/images/*.png), so that they show
# what the program shows now. Each picture: a fresh home with a copy of a small
# generated data file, the program started on a virtual X display, the keys
# that open the window typed into it, the screen saved.
#
#   tools/manual-shots.sh [BUILD_DIR]      (make manual-shots)
#
# Needs Xvfb, xdotool and ImageMagick (import, convert).
set -eu
build=${1:-build}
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

# The Data and Reports menus are walked from their first item.
data() { keys alt+d; for ((i = 0; i < $1; i++)); do keys Down; done; keys Return; }
reports() { keys alt+r; for ((i = 0; i < $1; i++)); do keys Down; done; keys Return; }

start() {
  local home="$work/home"
  rm -rf "$home"
  mkdir -p "$home/Documents" "$home/run"
  chmod 700 "$home/run"
  cp "$work/KovoAccData.kdf" "$home/Documents/"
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

save() {
  sleep 2
  import -window root "$work/screen.png"
  convert "$work/screen.png" -strip -colors 256 "PNG8:$images/$1.png"
  echo "Help/images/$1.png"
}

# shot NAME STEP...: a fresh start, the steps, the picture.
shot() {
  local name=$1
  shift
  start
  "$@"
  save "$name"
  stop
}

steps() { eval "$*"; }

shot invoices          steps :
shot campaigns         data 0
shot drops             data 1
shot customers         data 2
shot payments          data 4
shot products          data 5
shot product-entry     data 6
shot product-entry-bulk data 7
shot postcodes         data 8
shot new-customer      steps 'keys alt+f; for i in 1 2 3 4 5 6; do keys Down; done; keys Return'
shot new-invoice       steps 'keys ctrl+n Return'
shot select-product    steps 'keys ctrl+n Return; sleep 1; keys F5'
shot preferences       steps 'keys alt+e; for i in 1 2 3 4 5 6; do keys Down; done; keys Return'
shot drop-worksheet    steps 'reports 0; sleep 1; keys Return'
shot customer-list     reports 1
shot order-forms       reports 6
shot invoice-printing  reports 7
shot choose-campaign   reports 8
shot invoice-detail    steps 'reports 8; sleep 1; keys Return'
shot invoice-summary   steps 'reports 9; sleep 1; keys Return'
shot packing-slips     steps 'reports 10; sleep 1; keys Return'
shot delivery-list     steps 'reports 11; sleep 1; keys Return'
shot tally-sheet       steps 'reports 12; sleep 1; keys Return'
shot product-exchange  steps 'keys alt+f; for i in 1 2 3 4 5 6 7; do keys Down; done; keys Right Down Return'
du -ch "$images"/*.png | tail -1
