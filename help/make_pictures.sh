#!/usr/bin/env bash
# Makes the manuals' pictures of the real programs: runs each on a virtual display with
# settings and documents folders of its own, saves the screen, cuts it to the windows and
# scales it for the help window. Run it after a change that alters what the pictures show,
# then commit the pictures.   help/make_pictures.sh [staged bin folder]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/release/stage/bin}")
[ -x "$bin/corvane_paint" ] || { echo "No corvane_paint in $bin: run ./run.sh first." >&2; exit 1; }

source scripts/private-home.sh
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

# shoot_window OUTPUT WIDTH TITLE KEYS PROGRAM [args...]: the one window titled TITLE,
# opened by the keys (xdotool key names, none for a window that is there from the start)
# typed into the program once it is up.
shoot_window() {
  local out=$1 width=$2 title=$3 keys=$4
  shift 4
  QUILLON_SCREENSHOT_STEPS="${keys:+xdotool key --delay 150 $keys}" QUILLON_SCREENSHOT_WINDOW="$title" \
    ./scripts/screenshot.sh "$scratch/window.png" "$@" >/dev/null
  convert "$scratch/window.png" -resize "${width}x>" "$out"
  echo "Made $out"
}

# Down n times: the nth item below the first of a menu opened from the keyboard.
down() { printf 'Down %.0s' $(seq "$1"); }

paint_pictures=help/corvane_paint/images
mkdir -p "$paint_pictures"
# The first start greets the user; later starts open the picture given.
shoot "$paint_pictures/welcome.png" 520 "$bin/corvane_paint"
samples=$(find "$HOME" -name spiral_galaxy.gif -print -quit)
[ -n "$samples" ] || { echo "The first start copied no sample pictures." >&2; exit 1; }
shoot "$paint_pictures/main-window.png" 760 "$bin/corvane_paint" "$samples"

# The settings windows, each opened from the Draw menu (Config Nova is its eighth item).
shoot_window "$paint_pictures/nova-settings.png" 520 "Configure Nova" "alt+d $(down 7) Return" \
  "$bin/corvane_paint" "$samples"
shoot_window "$paint_pictures/triangle-settings.png" 520 "Configure Triangle" "alt+d $(down 11) Return" \
  "$bin/corvane_paint" "$samples"
shoot_window "$paint_pictures/bucket-settings.png" 520 "Configure Bucket" "alt+d $(down 13) Return" \
  "$bin/corvane_paint" "$samples"

# swatchPicker as Export Palette starts it, holding the picture's palette.
holder_pictures=help/swatchPicker/images
mkdir -p "$holder_pictures"
shoot_window "$holder_pictures/window.png" 520 "Swatch_Picker" "alt+p Up Return" "$bin/corvane_paint" "$samples"

# Lumimap with a grey photograph, and its mapping filter (the second item of the View menu).
lumimap_pictures=help/lumimap/images
mkdir -p "$lumimap_pictures"
convert -seed 7 -size 1200x800 plasma:fractal -blur 0x2 "$scratch/clouds.jpg"
shoot "$lumimap_pictures/main-window.png" 760 "$bin/lumimap" "$scratch/clouds.jpg"
# Without a window manager Lumimap's window has no keyboard focus until it is given it.
QUILLON_SCREENSHOT_STEPS="xdotool search --onlyvisible --name ' - Lumimap\$' windowfocus --sync key --delay 150 alt+v Down Return" \
  QUILLON_SCREENSHOT_WINDOW="Palette Index Mapping Filter" \
  ./scripts/screenshot.sh "$scratch/window.png" "$bin/lumimap" "$scratch/clouds.jpg" >/dev/null
convert "$scratch/window.png" -resize "420x>" "$lumimap_pictures/mapping-filter.png"
echo "Made $lumimap_pictures/mapping-filter.png"

# hue_ramp's main window alone: its wave boxes and swatchPicker open beside it.
hue_ramp_pictures=help/hue_ramp/images
mkdir -p "$hue_ramp_pictures"
shoot_window "$hue_ramp_pictures/window.png" 760 "Untitled - Hue Ramp" "" "$bin/hue_ramp"
