#!/usr/bin/env bash
# Regenerates docs/main-screen.png, the README's picture of the main screen,
# by replaying docs/main-screen.keys on the example designs.
#   scripts/update_docs_screenshot.sh [BUILD-DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$build/tools/lumepath-replay" "$root/examples" "$root/docs/main-screen.keys" "$out/main-screen"
cp "$out/main-screen.png" "$root/docs/main-screen.png"
echo "wrote docs/main-screen.png; look at it before committing"
