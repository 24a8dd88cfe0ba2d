#!/usr/bin/env bash
# Sets up, builds, runs and tests LUMEPATH on Debian.
#   ./project.sh run [FOLDER]   install what is missing, build, start LUMEPATH in FOLDER (default: examples/)
#   ./project.sh test           install what is missing, build, run every test (desktop, report, browser)
#   ./project.sh sanitize       the desktop and report tests in an AddressSanitizer + UndefinedBehaviorSanitizer build
#   ./project.sh fuzz [SECONDS] build the libFuzzer targets with clang and run each for SECONDS (default 60)
#   ./project.sh bench          build and run the benchmarks, the redraw as a multiple of a clear
#   ./project.sh format         check that every C++ file is as clang-format leaves it
#   ./project.sh web [PORT]     build LUMEPATH for the browser and serve it on http://127.0.0.1:PORT/
#   ./project.sh web-test       build it and run its browser tests (headless Chromium)
# Each command builds in a folder of its own (build/, build-run/, build-sanitize/, ...),
# so that one command's settings never leak into another's; CMakePresets.json
# states each build's settings, under the command's name.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
command=${1:-run}

build_packages=(cmake ninja-build g++ pkg-config libsdl2-dev libx11-dev fonts-spleen libgtest-dev libbenchmark-dev
    libpng-dev libcli11-dev nlohmann-json3-dev libcairo2-dev)
test_packages=(xvfb xdotool imagemagick x11-xserver-utils x11-utils openbox util-linux python3 nodejs)
fuzz_packages=(clang libclang-rt-14-dev)
web_packages=(emscripten nodejs cmake ninja-build fonts-spleen python3)
web_test_packages=(chromium)

install_missing() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# configure_and_build PRESET [BUILD-PRESET]
# Configures the build of PRESET and builds what BUILD-PRESET (by default the
# one of the same name) names.
configure_and_build() {
    # Ninja runs as many jobs as there are cores, or CMAKE_BUILD_PARALLEL_LEVEL.
    (cd "$root" && cmake --preset "$1" >/dev/null && cmake --build --preset "${2:-$1}")
}

# run_tests PRESET: the tests of that preset, as many at once as there are cores
# (or CTEST_PARALLEL_LEVEL).
run_tests() {
    (cd "$root" && ctest --preset "$1" -j "$jobs")
}

jobs=${CTEST_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}

# The browser build and its tests in headless Chromium. The page's frames are
# compared with lumepath-replay, its report panel with lumepath-report, both
# from the test build in build/.
run_web_tests() {
    install_web_test_modules
    configure_and_build web
    run_tests web
}

# puppeteer-core as pinned in tests/web, without a browser of its own.
install_web_test_modules() {
    # A node from elsewhere (NodeSource) brings its own npm, which Debian's npm would conflict with.
    command -v npm >/dev/null || install_missing npm
    local pinned installed=""
    pinned=$(node -p "require('$root/tests/web/package.json').dependencies['puppeteer-core']")
    if [ -f "$root/tests/web/node_modules/puppeteer-core/package.json" ]; then
        installed=$(node -p "require('$root/tests/web/node_modules/puppeteer-core/package.json').version")
    fi
    if [ "$installed" != "$pinned" ]; then
        (cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
    fi
}

case "$command" in
    run)
        install_missing "${build_packages[@]}"
        configure_and_build run
        folder=${2:-$root/examples}
        cd "$folder"
        exec "$root/build-run/lumepath"
        ;;
    test)
        install_missing "${build_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" \
            "${web_test_packages[@]}"
        configure_and_build test
        run_tests test
        run_web_tests
        ;;
    sanitize)
        install_missing "${build_packages[@]}" "${test_packages[@]}"
        configure_and_build sanitize
        run_tests sanitize
        ;;
    fuzz)
        install_missing "${build_packages[@]}" "${fuzz_packages[@]}"
        configure_and_build fuzz
        "$root/scripts/run_fuzzers.sh" "$root/build-fuzz" "${2:-60}"
        ;;
    bench)
        install_missing "${build_packages[@]}" "${test_packages[@]}"
        configure_and_build bench
        "$root/scripts/redraw_figures.sh" "$root/build-bench"
        ;;
    format)
        install_missing clang-format
        cd "$root"
        git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
        ;;
    web)
        install_missing "${web_packages[@]}"
        configure_and_build web
        port=${2:-8080}
        echo "LUMEPATH in a web browser: http://127.0.0.1:$port/  (Ctrl+C stops the server)"
        exec python3 -B -m http.server "$port" --bind 127.0.0.1 --directory "$root/build-web/page"
        ;;
    web-test)
        install_missing "${build_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}"
        # The settings of `test`, so that the two share build/; only the replay and the report are needed here.
        configure_and_build test web-test-tools
        run_web_tests
        ;;
    *)
        sed -n '2,13p' "$0"
        exit 2
        ;;
esac
