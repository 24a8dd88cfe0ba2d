#!/usr/bin/env bash
# Runs each libFuzzer target of a fuzzing build for SECONDS seconds.
#   scripts/run_fuzzers.sh BUILD_DIR SECONDS
# Each fuzzer starts from a copy of its seeds in a temporary directory, so
# the corpus it grows never lands in the repository. A crash, a sanitizer
# report or a failed property stops the run with a non-zero status; the
# input that caused it is kept in the printed directory.
set -euo pipefail

if [ $# -ne 2 ]; then
    sed -n '3p' "$0"
    exit 2
fi
build_dir=$1
seconds=$2
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/lumepath-fuzz-XXXXXX")
found=0

# run_fuzzer NAME SEED_DIR
run_fuzzer() {
    local name=$1 seeds=$2
    local binary="$build_dir/fuzz/$name"
    if [ ! -x "$binary" ]; then
        echo "missing fuzzer $binary (configure with -DLUMEPATH_BUILD_FUZZERS=ON and clang)" >&2
        exit 1
    fi
    local corpus="$work/$name/corpus" artifacts="$work/$name/artifacts/"
    mkdir -p "$corpus" "$artifacts"
    cp "$seeds"/* "$corpus"/
    echo "== $name for $seconds s"
    if ! "$binary" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$artifacts" "$corpus" >"$work/$name/log" 2>&1; then
        echo "$name FAILED; input and log in $work/$name" >&2
        tail -n 40 "$work/$name/log" >&2
        found=1
        return
    fi
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$work/$name/log" || true
    echo "corpus: $(find "$corpus" -type f | wc -l) inputs"
}

run_fuzzer read_design_fuzzer "$root/tests/data/design_files"
run_fuzzer line_answer_fuzzer "$root/fuzz/seeds/line_answers"

if [ "$found" -ne 0 ]; then
    exit 1
fi
rm -rf "$work"
echo "fuzzers: nothing found"
