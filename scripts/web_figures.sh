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
# The settings of project.sh's build_web, but without the report.
emcmake cmake -S "$root" -B "$root/build-web-bare" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node \
    -DLUMEPATH_WERROR=ON -DLUMEPATH_PAGE_REPORT=OFF -DLUMEPATH_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build-web-bare" --target lumepath_page >/dev/null
exec node "$root/scripts/web_figures.mjs" "$root/build-web/page" "$root/build-web-bare/page" "$@"
