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
# so that one command's settings never leak into another's.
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

# configure_and_build [--target TARGET] DIR [CMAKE ARGS...]
# Builds everything, or only TARGET and what it needs.
configure_and_build() {
    local target=()
    if [ "$1" = --target ]; then
        target=(--target "$2")
        shift 2
    fi
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" --parallel "${target[@]}"
}

jobs=$(nproc 2>/dev/null || echo 2)

# The browser build and its tests in headless Chromium. The page's frames are
# compared with lumepath-replay, its report panel with lumepath-report, both
# from the test build in build/.
run_web_tests() {
    install_web_test_modules
    build_web -DLUMEPATH_BUILD_TESTS=ON -DLUMEPATH_REPLAY="$root/build/tools/lumepath-replay" \
        -DLUMEPATH_REPORT="$root/build/lumepath-report"
    ctest --test-dir "$root/build-web" -L web --output-on-failure --no-tests=error -j "$jobs"
}

# The browser build: Debian's emscripten, offline. Its JS optimiser needs the
# Debian node modules (the build's linker launcher provides them), and
# emcmake's default node flag is one node 20 rejects. Warnings are errors in
# web and web-test alike, so that the two share build-web/ without a rebuild.
build_web() {
    emcmake cmake -S "$root" -B "$root/build-web" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node \
        -DLUMEPATH_WERROR=ON "$@" >/dev/null
    cmake --build "$root/build-web" --parallel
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
        configure_and_build "$root/build-run" -DCMAKE_BUILD_TYPE=Release -DLUMEPATH_BUILD_TESTS=OFF \
            -DLUMEPATH_BUILD_BENCHMARKS=OFF
        folder=${2:-$root/examples}
        cd "$folder"
        exec "$root/build-run/lumepath"
        ;;
    test)
        install_missing "${build_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" \
            "${web_test_packages[@]}"
        configure_and_build "$root/build" -DLUMEPATH_BUILD_TESTS=ON -DLUMEPATH_WERROR=ON
        ctest --test-dir "$root/build" --output-on-failure --no-tests=error -j "$jobs"
        run_web_tests
        ;;
    sanitize)
        install_missing "${build_packages[@]}" "${test_packages[@]}"
        configure_and_build "$root/build-sanitize" -DLUMEPATH_SANITIZE=ON -DLUMEPATH_BUILD_BENCHMARKS=OFF \
            -DLUMEPATH_BUILD_TESTS=ON -DLUMEPATH_WERROR=ON -DCMAKE_BUILD_TYPE=Debug
        ctest --test-dir "$root/build-sanitize" --output-on-failure --no-tests=error -j "$jobs"
        ;;
    fuzz)
        install_missing "${build_packages[@]}" "${fuzz_packages[@]}"
        cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DLUMEPATH_BUILD_FUZZERS=ON \
            -DLUMEPATH_WERROR=ON -DLUMEPATH_BUILD_TESTS=OFF -DLUMEPATH_BUILD_BENCHMARKS=OFF >/dev/null
        # Only the fuzzers: the rest would be instrumented for nothing.
        cmake --build "$root/build-fuzz" --parallel --target read_design_fuzzer line_answer_fuzzer
        "$root/scripts/run_fuzzers.sh" "$root/build-fuzz" "${2:-60}"
        ;;
    bench)
        install_missing "${build_packages[@]}" "${test_packages[@]}"
        configure_and_build "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DLUMEPATH_BUILD_TESTS=OFF \
            -DLUMEPATH_BUILD_BENCHMARKS=ON
        "$root/scripts/redraw_figures.sh" "$root/build-bench"
        ;;
    format)
        install_missing clang-format
        cd "$root"
        git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
        ;;
    web)
        install_missing "${web_packages[@]}"
        build_web -DLUMEPATH_BUILD_TESTS=OFF
        port=${2:-8080}
        echo "LUMEPATH in a web browser: http://127.0.0.1:$port/  (Ctrl+C stops the server)"
        exec python3 -B -m http.server "$port" --bind 127.0.0.1 --directory "$root/build-web/page"
        ;;
    web-test)
        install_missing "${build_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}"
        # The settings of `test`, so that the two share build/; only the replay is needed here.
        configure_and_build --target lumepath-replay "$root/build" -DLUMEPATH_BUILD_TESTS=ON \
            -DLUMEPATH_WERROR=ON
        configure_and_build --target lumepath-report "$root/build" -DLUMEPATH_BUILD_TESTS=ON \
            -DLUMEPATH_WERROR=ON
        run_web_tests
        ;;
    *)
        sed -n '2,13p' "$0"
        exit 2
        ;;
esac
