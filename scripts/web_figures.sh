#!/usr/bin/env bash
# Prints the figures of the browser build (sizes, first frame, time per key)
# beside those of a reference page. Builds the page and installs the test
# modules first, as ./project.sh web-test does.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ ! -f "$root/build-web/page/lumepath.wasm" ] || [ ! -d "$root/tests/web/node_modules/puppeteer-core" ]; then
    echo "Build the page and the test modules first: ./project.sh web-test" >&2
    exit 1
fi
cmake --build "$root/build-web" >/dev/null
exec node "$root/scripts/web_figures.mjs" "$root/build-web/page" "$@"
