#!/usr/bin/env bash
# Writes the reference pictures of the main screen anew, into
# tests/data/golden/, from the current build. Look at every picture before
# keeping it: the golden test then holds the program to exactly these pixels.
#   scripts/update_golden.sh [BUILD-DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target lumepath_tests
LUMEPATH_UPDATE_GOLDEN=1 "$build/tests/lumepath_tests" --gtest_filter='Designs/MainScreenGolden.*'
git -C "$root" status --short -- tests/data/golden
