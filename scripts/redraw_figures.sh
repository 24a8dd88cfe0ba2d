#!/usr/bin/env bash
# Runs the redraw benchmarks once and prints each full redraw's time beside the
# clear of the same run, as a ratio: the clear is the floor of any redraw, and
# a ratio measured in one run holds still while the machine's speed does not.
#   scripts/redraw_figures.sh [BUILD-DIR] [BENCHMARK ARGUMENTS...]
# BUILD-DIR defaults to build-bench/, as ./project.sh bench builds it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-bench}
[ $# -gt 0 ] && shift
program="$build/benchmarks/lumepath_benchmarks"
[ -x "$program" ] || { echo "no $program; build first: ./project.sh bench" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$program" --benchmark_out="$work/figures.json" --benchmark_out_format=json "$@"
python3 - "$work/figures.json" <<'PYTHON'
import json
import sys

# The medians of the repetitions (or the single runs), in microseconds, by benchmark name.
microseconds = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
medians = {}
for run in json.load(open(sys.argv[1]))["benchmarks"]:
    if run.get("aggregate_name", "median") == "median":
        medians[run["run_name"]] = run["real_time"] * microseconds[run["time_unit"]]
clear = next((time for name, time in medians.items() if name.startswith("BM_Clear")), None)
if not clear:
    sys.exit("the run holds no clear to compare with")
print()
print(f"{'median of the run':<40}{'us':>10}{'x clear':>10}")
for name, time in medians.items():
    print(f"{name:<40}{time:>10.2f}{time / clear:>10.2f}")
PYTHON
