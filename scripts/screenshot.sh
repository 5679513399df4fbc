#!/usr/bin/env bash
# Runs a program on a virtual display, waits a few palette ticks, saves a PNG of the
# whole screen and ends the program.   scripts/screenshot.sh FILE PROGRAM [args...]
set -euo pipefail
out=$1
program=$2
shift 2
wait_seconds=${QUILLON_SCREENSHOT_WAIT:-4}

export QUILLON_SCREENSHOT_OUT="$out" QUILLON_SCREENSHOT_WAIT="$wait_seconds"
xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
  "$0" "$@" &
  pid=$!
  sleep "$QUILLON_SCREENSHOT_WAIT"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "The program ended before the screenshot." >&2
    exit 1
  fi
  import -window root "$QUILLON_SCREENSHOT_OUT"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
' "$program" "$@"
echo "Saved $out"
