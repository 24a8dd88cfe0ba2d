#!/usr/bin/env bash
# Writes the references of the whole-program scenarios anew from the current
# build: tests/scenarios/NAME/expected*.png and .txt, and expected-folder/.
# Look at every picture and text before keeping it: the scenario tests then
# hold the program to exactly these.
#   scripts/update_scenarios.sh [BUILD-DIR] [SCENARIO-NAME...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
cmake --build "$build" --target lumepath-replay
replay=$build/tools/lumepath-replay
if [ $# -eq 0 ]; then
    set -- $(cd "$root/tests/scenarios" && ls -d */ | tr -d /)
fi
cd "$build"
for name in "$@"; do
    python3 -B "$root/scripts/check_scenario.py" "$root/tests/scenarios/$name" "$replay" --update
done
git -C "$root" status --short -- tests/scenarios
