#!/usr/bin/env bash
# Makes the manuals' pictures of the real programs: runs each on a virtual display with
# settings and documents folders of its own, saves the screen, cuts it to the windows and
# scales it for the help window. Run it after a change that alters what the pictures show,
# then commit the pictures.   help/make_pictures.sh [staged bin folder]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/release/stage/bin}")
[ -x "$bin/corvane_paint" ] || { echo "No corvane_paint in $bin: run ./run.sh first." >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch"/{home,config,data,cache,runtime}
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
       XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime" \
       QUILLON_RUNTIME_DIR="$scratch/runtime/Quillon"
# Long enough for the window to come up on a busy machine.
export QUILLON_SCREENSHOT_WAIT=${QUILLON_SCREENSHOT_WAIT:-10}

# shoot OUTPUT WIDTH PROGRAM [args...]
shoot() {
  local out=$1 width=$2
  shift 2
  ./scripts/screenshot.sh "$scratch/screen.png" "$@" >/dev/null
  convert "$scratch/screen.png" -trim +repage -resize "${width}x>" "$out"
  echo "Made $out"
}

paint_pictures=help/corvane_paint/images
mkdir -p "$paint_pictures"
# The first start greets the user; later starts open the picture given.
shoot "$paint_pictures/welcome.png" 520 "$bin/corvane_paint"
samples=$(find "$HOME" -name spiral_galaxy.gif -print -quit)
[ -n "$samples" ] || { echo "The first start copied no sample pictures." >&2; exit 1; }
shoot "$paint_pictures/main-window.png" 760 "$bin/corvane_paint" "$samples"
