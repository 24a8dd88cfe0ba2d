#!/usr/bin/env bash
# Prints the figures of the browser build (sizes, first frame, time per key)
# beside those of a reference page and of the same page built without the
# report panel (in build-web-bare/). Needs the page and the test modules
# first, as ./project.sh web-test makes them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ ! -f "$root/build-web/page/lumepath.wasm" ] || [ ! -d "$root/tests/web/node_modules/puppeteer-core" ]; then
    echo "Build the page and the test modules first: ./project.sh web-test" >&2
    exit 1
fi
cmake --build "$root/build-web" >/dev/null
# The settings of the web build, but without the report (CMakePresets.json).
(cd "$root" && cmake --preset web-bare >/dev/null && cmake --build --preset web-bare >/dev/null)
exec node "$root/scripts/web_figures.mjs" "$root/build-web/page" "$root/build-web-bare/page" "$@"
