#!/usr/bin/env bash
# Prints what LUMEPATH's window costs next to minimal SDL2 programs, run in
# the same Xvfb, as ratios to the floor (the indexed picture filled into a
# streaming texture, scaled and presented with SDL's software renderer on
# every key): CPU per key, start-up, memory, idle wake-ups, the end after
# SIGTERM, and the presenting paths (GL, SDL's software renderer, own scaling
# into the window surface) at 1x and 2x. A measurement, not a test: figures vary by machine.
#   scripts/window_figures.sh [BUILD-DIR] [OLD-LUMEPATH]
# Needs xvfb, xdotool, gcc and libsdl2-dev.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
program="$build/lumepath"
[ -x "$program" ] || { echo "no $program; build first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcc -O2 "$root/scripts/window_reference.c" -o "$work/window_reference" $(pkg-config --cflags --libs sdl2)
python3 -B "$root/scripts/window_figures.py" "$program" "$work/window_reference" ${2:+"$2"}
