#!/bin/sh
# Writes the reference SVG and PNG pages of the report tests and the README's
# report picture again, after a deliberate change of the page. Look at all
# three before committing. The argument is the build directory (default: build).
set -eu
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
cmake --build "$build" --target lumepath-report
(cd examples && "$build/lumepath-report" PRISM.DAT --svg ../tests/report/data/prism_page.svg >/dev/null)
echo "wrote tests/report/data/prism_page.svg"
(cd examples && "$build/lumepath-report" PORRO.DAT --png ../tests/report/data/porro_page.png >/dev/null)
echo "wrote tests/report/data/porro_page.png"
(cd examples && "$build/lumepath-report" PORRO.DAT --glass bk7 --eyepiece 25:52 --png ../docs/report-page.png >/dev/null)
echo "wrote docs/report-page.png"
