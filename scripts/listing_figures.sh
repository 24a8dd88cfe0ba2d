#!/usr/bin/env bash
# Prints LUMEPATH's start-up to the first frame in a folder of 10 files and in
# one of 20,000, and their ratio, measured in one run under Xvfb. With
# OLD-LUMEPATH, the same for an older build beside it.
#   scripts/listing_figures.sh [BUILD-DIR] [OLD-LUMEPATH]
# LISTING_DIR chooses where the folders are made (default: the temporary folder).
# Needs xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
program="$build/lumepath"
[ -x "$program" ] || { echo "no $program; build first" >&2; exit 2; }
exec python3 -B "$root/scripts/listing_figures.py" "$program" ${2:+"$2"}
