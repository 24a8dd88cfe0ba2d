#!/bin/sh
# Writes the reference SVG page of the report tests again, after a
# deliberate change of the page. Look at it in a browser before committing.
set -eu
cd "$(dirname "$0")/.."
build="${1:-build}"
(cd examples && "../$build/src/report/lumepath-report" PRISM.DAT --svg ../tests/report/data/prism_page.svg >/dev/null)
echo "wrote tests/report/data/prism_page.svg"
