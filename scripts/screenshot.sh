#!/usr/bin/env bash
# Runs a program on a virtual display as large as a common desktop (1920x1080: a first
# run's window there has room for its whole toolbar), waits a few palette ticks, saves a
# PNG of the whole screen and ends the program.   scripts/screenshot.sh FILE PROGRAM [args...]
# QUILLON_SCREENSHOT_STEPS: commands run on the display before the picture (xdotool keys
# that open a window, say); QUILLON_SCREENSHOT_WINDOW: the title of the one window to save
# instead of the whole screen.
set -euo pipefail
out=$1
program=$2
shift 2
wait_seconds=${QUILLON_SCREENSHOT_WAIT:-4}

export QUILLON_SCREENSHOT_OUT="$out" QUILLON_SCREENSHOT_WAIT="$wait_seconds" \
       QUILLON_SCREENSHOT_STEPS="${QUILLON_SCREENSHOT_STEPS:-}" QUILLON_SCREENSHOT_WINDOW="${QUILLON_SCREENSHOT_WINDOW:-}"
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  "$0" "$@" &
  pid=$!
  sleep "$QUILLON_SCREENSHOT_WAIT"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "The program ended before the screenshot." >&2
    exit 1
  fi
  if [ -n "$QUILLON_SCREENSHOT_STEPS" ]; then
    bash -c "$QUILLON_SCREENSHOT_STEPS"
    sleep 2
  fi
  window=root
  if [ -n "$QUILLON_SCREENSHOT_WINDOW" ]; then
    window=$(xdotool search --onlyvisible --name "^$QUILLON_SCREENSHOT_WINDOW\$" | head -n 1)
    [ -n "$window" ] || { echo "No window \"$QUILLON_SCREENSHOT_WINDOW\" came up." >&2; kill "$pid"; exit 1; }
  fi
  import -window "$window" "$QUILLON_SCREENSHOT_OUT"
  kill "$pid"
  # A program that asks whether to save its picture is ended without an answer.
  for _ in 1 2 3 4 5; do kill -0 "$pid" 2>/dev/null || break; sleep 1; done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
' "$program" "$@"
echo "Saved $out"
