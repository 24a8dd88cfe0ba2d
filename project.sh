#!/usr/bin/env bash
# Sets up, builds, runs and tests LUMEPATH on Debian.
#   ./project.sh run [FOLDER]   install what is missing, build, start LUMEPATH in FOLDER (default: examples/)
#   ./project.sh test           install what is missing, build, run every test
#   ./project.sh sanitize       the same tests in an AddressSanitizer + UndefinedBehaviorSanitizer build
#   ./project.sh fuzz [SECONDS] build the libFuzzer targets with clang and run each for SECONDS (default 60)
#   ./project.sh bench          build and run the benchmarks
#   ./project.sh format         check that every C++ file is as clang-format leaves it
# Each command builds in a folder of its own (build/, build-run/, build-sanitize/, ...),
# so that one command's settings never leak into another's.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
command=${1:-run}

build_packages=(cmake ninja-build g++ pkg-config libsdl2-dev libx11-dev fonts-spleen libgtest-dev libbenchmark-dev libpng-dev)
test_packages=(xvfb xdotool imagemagick x11-xserver-utils x11-utils openbox util-linux python3)
fuzz_packages=(clang libclang-rt-14-dev)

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

# configure_and_build DIR [CMAKE ARGS...]
configure_and_build() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" --parallel
}

jobs=$(nproc 2>/dev/null || echo 2)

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
        install_missing "${build_packages[@]}" "${test_packages[@]}"
        configure_and_build "$root/build" -DLUMEPATH_BUILD_TESTS=ON -DLUMEPATH_WERROR=ON
        ctest --test-dir "$root/build" --output-on-failure --no-tests=error -j "$jobs"
        ;;
    sanitize)
        install_missing "${build_packages[@]}" "${test_packages[@]}"
        configure_and_build "$root/build-sanitize" -DLUMEPATH_SANITIZE=ON -DLUMEPATH_BUILD_BENCHMARKS=OFF \
            -DLUMEPATH_BUILD_TESTS=ON -DLUMEPATH_WERROR=ON -DCMAKE_BUILD_TYPE=Debug
        ctest --test-dir "$root/build-sanitize" --output-on-failure --no-tests=error -j "$jobs"
        ;;
    fuzz)
        install_missing "${build_packages[@]}" "${fuzz_packages[@]}"
        configure_and_build "$root/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DLUMEPATH_BUILD_FUZZERS=ON \
            -DLUMEPATH_WERROR=ON -DLUMEPATH_BUILD_TESTS=OFF -DLUMEPATH_BUILD_BENCHMARKS=OFF
        "$root/scripts/run_fuzzers.sh" "$root/build-fuzz" "${2:-60}"
        ;;
    bench)
        install_missing "${build_packages[@]}" "${test_packages[@]}"
        configure_and_build "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DLUMEPATH_BUILD_TESTS=OFF \
            -DLUMEPATH_BUILD_BENCHMARKS=ON
        "$root/build-bench/benchmarks/lumepath_benchmarks"
        ;;
    format)
        install_missing clang-format
        cd "$root"
        git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
        ;;
    *)
        sed -n '2,11p' "$0"
        exit 2
        ;;
esac
