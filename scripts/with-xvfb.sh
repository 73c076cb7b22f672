#!/usr/bin/env bash
# Runs a command with a throwaway virtual X display (Xvfb on a free display
# number, no TCP) and stops the server afterwards, whatever happens. The
# command sees DISPLAY; tests that need a real display run on it with
# QT_QPA_PLATFORM=xcb, the others stay offscreen.
set -euo pipefail

DIR=$(mktemp -d /tmp/kovo-xvfb.XXXXXX)
XPID=""

cleanup() {
  if [ -n "$XPID" ]; then
    kill "$XPID" 2>/dev/null || true
    wait "$XPID" 2>/dev/null || true
  fi
  rm -rf "$DIR"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to the pipe.
mkfifo "$DIR/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
  3>"$DIR/displayfd" >"$DIR/log" 2>&1 &
XPID=$!
NUMBER=""
if ! read -r -t 30 NUMBER <"$DIR/displayfd" || [ -z "$NUMBER" ]; then
  echo "with-xvfb: Xvfb did not start" >&2
  cat "$DIR/log" >&2
  exit 1
fi

export DISPLAY=":$NUMBER"
"$@"
