#!/usr/bin/env bash
# Installs what is missing, builds the staged Release installation and starts a program.
#   ./run.sh [corvane_paint|lumimap|swatchPicker|hue_ramp] [file]
#   ./run.sh --screenshot FILE [program]   runs it on a virtual display and saves a PNG
set -euo pipefail
cd "$(dirname "$0")"

screenshot=""
if [ "${1:-}" = "--screenshot" ]; then
  [ $# -ge 2 ] || { echo "usage: ./run.sh --screenshot FILE [program]" >&2; exit 2; }
  screenshot=$(realpath -m "$2")
  shift 2
fi
program=${1:-corvane_paint}
[ $# -gt 0 ] && shift

./scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target installation
bin="$build/stage/bin"

built=$(cd "$bin" 2>/dev/null && ls corvane_paint lumimap swatchPicker hue_ramp 2>/dev/null | paste -sd ' ' - || true)
case "$program" in
  corvane_paint|lumimap|swatchPicker|hue_ramp) ;;
  *) echo "Unknown program '$program'. Programs that exist: ${built:-none yet}." >&2; exit 2 ;;
esac
if [ ! -x "$bin/$program" ]; then
  echo "$program is not built yet. Programs that exist: ${built:-none yet}." >&2
  exit 1
fi

if [ -n "$screenshot" ]; then
  # A first run of its own: never the user's settings, documents or running programs.
  source scripts/private-home.sh
  ./scripts/screenshot.sh "$screenshot" "$bin/$program" "$@"
  exit
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: set DISPLAY (or WAYLAND_DISPLAY) to run $program, or use ./run.sh --screenshot FILE $program." >&2
  exit 1
fi
exec "$bin/$program" "$@"
