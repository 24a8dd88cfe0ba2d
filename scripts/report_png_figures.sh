#!/bin/sh
# Prints the time lumepath-report takes for one PNG page (the Porro example,
# 1200 x 840), in a warm process: the report's figures, the page laid out
# from them, drawn with cairo and encoded by the report's libpng writer,
# beside the same surface encoded by cairo_surface_write_to_png in the same
# run, and the ratio of the two pages. The argument is the build directory
# (default: build); its own build type is used, so take a Release or
# RelWithDebInfo build for figures worth quoting.
set -eu
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
cmake --build "$build" --target lumepath_report_benchmarks >/dev/null
summary=$(cat <<'PYTHON'
import json, sys

runs = {run["run_name"]: run for run in json.load(sys.stdin)["benchmarks"]
        if run.get("aggregate_name") == "median"}


def ms(name):
    run = runs[name]
    return run["real_time"] * {"ms": 1.0, "us": 1e-3, "ns": 1e-6}[run["time_unit"]]


def kilobytes(name):
    return runs[name]["bytes"] / 1000


report = ms("buildReport")
layout = ms("layOutPage")
draw = ms("drawPage")
ours = ms("encodeWithLibpng")
cairo = ms("encodeWithCairo")
page = ms("wholePage")
print(f"the report's figures (the text's work)      {report:6.2f} ms")
print(f"laying the page out from them              {layout:6.2f} ms")
print(f"drawing the page with cairo                {draw:6.2f} ms")
print(f"encoding it with the report's libpng writer {ours:5.2f} ms, {kilobytes('encodeWithLibpng'):.0f} kB")
print(f"encoding it with cairo_surface_write_to_png {cairo:5.2f} ms, {kilobytes('encodeWithCairo'):.0f} kB")
print(f"a page as the report makes it              {page:6.2f} ms")
print(f"a page drawn and written by cairo          {draw + cairo:6.2f} ms")
print(f"ratio of the two pages                     {page / (draw + cairo):6.2f}")
PYTHON
)
"$build/benchmarks/lumepath_report_benchmarks" --benchmark_repetitions=7 \
    --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null |
    python3 -c "$summary"
