#!/usr/bin/env python3
"""Prints how long each program takes to refuse a design file of a petabyte
(the prism example with LF line ends, then a hole, as `truncate -s 1P`
makes one; as near to that as the file system allows), beside its run on
the prism example itself, measured in the same run:

- lumepath-report BIG.DAT beside lumepath-report PRISM.DAT;
- the program headless (lumepath-replay, the same Program the window
  drives) with BIG.DAT typed at the file-name prompt, beside PRISM.DAT
  typed there (which also draws the main screen).

    scripts/big_file_figures.py [BUILD-DIR]

Each figure is the median of five runs. A run that has not ended after
LIMIT_S seconds is stopped and shown as such (today's build of an older
tree scans the whole file).
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from sparse_design import write_sparse_design  # noqa: E402

RUNS = 5
LIMIT_S = 20


def timed(arguments, cwd):
    start = time.monotonic()
    try:
        subprocess.run(
            arguments,
            cwd=cwd,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            timeout=LIMIT_S,
        )
    except subprocess.TimeoutExpired:
        return None
    return time.monotonic() - start


def median_ms(arguments, cwd):
    times = []
    for _ in range(RUNS):
        elapsed = timed(arguments, cwd)
        if elapsed is None:
            return None
        times.append(elapsed)
    return 1000 * statistics.median(times)


def keys_typing(folder, name):
    path = os.path.join(folder, name + ".keys")
    with open(path, "w") as keys:
        keys.write("".join(character + "\n" for character in name) + "<Enter>\n")
    return path


def shown(figure, reference):
    if figure is None:
        return f"no end after {LIMIT_S} s"
    return f"{figure:.1f} ms, {figure / reference:.2f} times the prism example's {reference:.1f} ms"


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    report = os.path.join(build, "lumepath-report")
    replay = os.path.join(build, "tools", "lumepath-replay")
    for program in (report, replay):
        if not os.access(program, os.X_OK):
            sys.exit(f"no {program}; build first")
    folder = tempfile.mkdtemp(prefix="lumepath-big-")
    try:
        shutil.copy(os.path.join(ROOT, "examples", "PRISM.DAT"), folder)
        size = write_sparse_design(os.path.join(folder, "BIG.DAT"))
        print(f"BIG.DAT: {size} bytes ({size / (1 << 50):.4f} PiB) in {folder}")
        reference = median_ms([report, "PRISM.DAT"], folder)
        print("lumepath-report BIG.DAT:", shown(median_ms([report, "BIG.DAT"], folder), reference))
        out = os.path.join(folder, "screen")
        reference = median_ms([replay, folder, keys_typing(folder, "PRISM.DAT"), out], folder)
        figure = median_ms([replay, folder, keys_typing(folder, "BIG.DAT"), out], folder)
        print("the program with BIG.DAT typed at its prompt:", shown(figure, reference))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
