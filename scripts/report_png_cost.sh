#!/bin/sh
# Prints what a PNG page adds to a run of lumepath-report, per example: the
# median time of the text report alone and of the same run writing the PNG
# page too, their difference (the page's cost) and their ratio, from runs
# taken in turn in this script. The arguments are build directories
# (default: build-bench, as ./project.sh bench makes it), each with its
# lumepath-report built; several are run in turn, run by run, so that an
# earlier build and a later one meet the same load. Take Release builds for
# figures worth quoting.
set -eu
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- build-bench
reports=""
for build in "$@"; do
    reports="$reports $(cd "$build" && pwd)/lumepath-report"
done
# shellcheck disable=SC2086  # one word per build
python3 -B - "$PWD/examples" $reports <<'PYTHON'
import os, statistics, subprocess, sys, tempfile, time

examples, reports = sys.argv[1], sys.argv[2:]
RUNS = 41


def seconds(report, arguments, cwd):
    start = time.perf_counter()
    subprocess.run([report, *arguments], cwd=cwd, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


with tempfile.TemporaryDirectory() as work:
    print(f"{'':12} {'text':>8} {'with PNG':>9} {'page':>8} {'ratio':>6}   (medians of {RUNS} runs each)")
    for name in ("PRISM.DAT", "MIRROR.DAT", "PORRO.DAT"):
        design = os.path.join(examples, name)
        text = {report: [] for report in reports}
        page = {report: [] for report in reports}
        for report in reports:
            seconds(report, [design, "--png", "page.png"], work)  # the caches warm
        for _ in range(RUNS):
            for report in reports:
                text[report].append(seconds(report, [design], work))
                page[report].append(seconds(report, [design, "--png", "page.png"], work))
        for report in reports:
            t, p = statistics.median(text[report]) * 1e3, statistics.median(page[report]) * 1e3
            label = name if len(reports) == 1 else f"{name} {reports.index(report) + 1}"
            print(f"{label:12} {t:6.2f} ms {p:6.2f} ms {p - t:5.2f} ms {p / t:6.2f}")
    for place, report in enumerate(reports, 1):
        if len(reports) > 1:
            print(f"{place}: {report}")
PYTHON
