#!/usr/bin/env bash
# Sets up, builds, runs and tests LUMEPATH on Debian.
#   ./project.sh run [FOLDER]   install what is missing, build, start LUMEPATH in FOLDER (default: examples/)
#   ./project.sh test           install what is missing, build, run every test (desktop, report, browser)
#   ./project.sh sanitize       the desktop and report tests in an AddressSanitizer + UndefinedBehaviorSanitizer build
#   ./project.sh fuzz [SECONDS] build the libFuzzer targets with clang and run each for SECONDS (default 60)
#   ./project.sh bench          build and run the benchmarks, the redraw as a multiple of a clear
#   ./project.sh format [--fix] check that the C++, Python and JavaScript are as their formatters
#                               leave them and pass their linters; --fix formats them in place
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
test_packages=(xvfb xdotool imagemagick x11-xserver-utils x11-utils openbox util-linux python3 nodejs groff-base man-db)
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

# The npm packages pinned in tests/web (puppeteer-core without a browser of
# its own, the JavaScript formatter and linter), installed there when one of
# them is missing or at another version.
install_web_test_modules() {
    # A node from elsewhere (NodeSource) brings its own npm, which Debian's npm would conflict with.
    command -v npm >/dev/null || install_missing npm
    if ! (cd "$root/tests/web" && node -e '
        const fs = require("node:fs");
        const pinned = require("./package.json");
        const all = { ...pinned.dependencies, ...pinned.devDependencies };
        const installed = (name) => {
            const file = `node_modules/${name}/package.json`;
            return fs.existsSync(file) && JSON.parse(fs.readFileSync(file, "utf8")).version;
        };
        process.exit(Object.entries(all).every(([name, version]) => installed(name) === version) ? 0 : 1);
    '); then
        (cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
    fi
}

# check_or_fix_formatting check|fix: C++ by clang-format, Python by black and
# flake8 (Debian's), JavaScript by prettier and eslint (pinned in tests/web);
# the settings are .clang-format, pyproject.toml, .flake8, .prettierrc.json
# and eslint.config.mjs. A check goes through every tool and fails if any did.
check_or_fix_formatting() {
    local node_tools=$root/tests/web/node_modules/.bin
    local cpp=() python=() javascript=()
    mapfile -d '' cpp < <(git -C "$root" ls-files -z --cached --others --exclude-standard '*.cpp' '*.h')
    mapfile -d '' python < <(git -C "$root" ls-files -z --cached --others --exclude-standard '*.py')
    mapfile -d '' javascript < <(git -C "$root" ls-files -z --cached --others --exclude-standard '*.js' '*.mjs')
    cd "$root"
    if [ "$1" = fix ]; then
        clang-format -i "${cpp[@]}"
        black -q "${python[@]}"
        # A second pass where the first left a file that prettier would still
        # change (a call chain it breaks differently once it has been broken).
        "$node_tools/prettier" --write --log-level warn "${javascript[@]}"
        "$node_tools/prettier" --check --log-level silent "${javascript[@]}" ||
            "$node_tools/prettier" --write --log-level warn "${javascript[@]}"
        "$node_tools/eslint" --fix "${javascript[@]}"
        return
    fi
    local status=0
    clang-format --dry-run --Werror "${cpp[@]}" || status=1
    black -q --check --diff "${python[@]}" || status=1
    flake8 "${python[@]}" || status=1
    "$node_tools/prettier" --check --log-level warn "${javascript[@]}" || status=1
    "$node_tools/eslint" "${javascript[@]}" || status=1
    if [ "$status" -ne 0 ]; then
        echo "Formatting or lint check failed; ./project.sh format --fix formats the files in place" >&2
    fi
    return "$status"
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
        install_missing clang-format black flake8 nodejs
        install_web_test_modules
        case ${2:-} in
            "") check_or_fix_formatting check ;;
            --fix) check_or_fix_formatting fix ;;
            *) echo "usage: ./project.sh format [--fix]" >&2; exit 2 ;;
        esac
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
        sed -n '2,14p' "$0"
        exit 2
        ;;
esac
