#!/usr/bin/env python3
"""Runs lumepath-report itself (its main, with its signal dispositions) on
files that once hung or killed it:

- a design file of a petabyte (a design with LF line ends, then a hole, as
  `truncate -s 1P` makes one; smaller where the file system cannot hold
  that) must be refused with its message, not scanned;
- a picture written under a file-size limit (`ulimit -f`) must fail with a
  message and exit 1, not be killed by SIGXFSZ, and leave the old picture
  whole, also when it has a second name and is written in place.

    hostile_files.py LUMEPATH-REPORT

A run that does not end within a minute counts as a hang; nothing here
depends on how fast a run is.
"""

import os
import resource
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(os.path.dirname(os.path.dirname(HERE)), "examples")
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "support"))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from sparse_design import write_sparse_design  # noqa: E402

HANG_S = 60
LARGEST_DESIGN = 1048576


def run(report, work, arguments, limit=None):
    def limited():
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    try:
        # subprocess gives the child SIGXFSZ's default action back, as a
        # shell would, so the program's own disposition is what counts.
        return subprocess.run(
            [report, *arguments], cwd=work, capture_output=True, timeout=HANG_S, preexec_fn=limited
        )
    except subprocess.TimeoutExpired:
        return None


def described(result):
    if result is None:
        return f"no end after {HANG_S} s"
    if result.returncode < 0:
        return f"killed by {signal.Signals(-result.returncode).name}"
    return f"exit {result.returncode}, {result.stderr.decode(errors='replace')!r}"


def petabyte_design(report, work):
    size = write_sparse_design(os.path.join(work, "BIG.DAT"))
    result = run(report, work, ["BIG.DAT"])
    said = (
        f"lumepath-report: BIG.DAT: not a design file: larger than {LARGEST_DESIGN} " "bytes\n"
    ).encode()
    print(f"BIG.DAT of {size} bytes: {described(result)}")
    # 2: the one design given cannot be read.
    if result is None or result.returncode != 2 or result.stderr != said:
        return [f"BIG.DAT: {described(result)}, expected exit 2 and {said!r}"]
    return []


def pictures_under_a_size_limit(report, work):
    with open(os.path.join(EXAMPLES, "PRISM.DAT"), "rb") as example, open(
        os.path.join(work, "PRISM.DAT"), "wb"
    ) as copy:
        copy.write(example.read())
    old = b"the picture of an earlier run"
    failures = []
    for name, second in (("page.svg", None), ("page.png", None), ("linked.png", "other.png")):
        for path in (name, second):
            if path:
                with open(os.path.join(work, path), "wb") as picture:
                    picture.write(old)
        if second:
            os.unlink(os.path.join(work, second))
            os.link(os.path.join(work, name), os.path.join(work, second))
        option = "--svg" if name.endswith(".svg") else "--png"
        result = run(report, work, ["PRISM.DAT", option, name], limit=4096)
        said = f"lumepath-report: {name}: cannot write (File too large)\n".encode()
        print(f"{name} under a 4096-byte limit: {described(result)}")
        if result is None or result.returncode != 1 or result.stderr != said:
            failures.append(f"{name}: {described(result)}, expected exit 1 and {said!r}")
        for path in (name, second):
            if path:
                with open(os.path.join(work, path), "rb") as picture:
                    if picture.read() != old:
                        failures.append(f"{path}: the old picture was not kept whole")
    return failures


def main():
    if len(sys.argv) != 2:
        print("usage: hostile_files.py LUMEPATH-REPORT", file=sys.stderr)
        return 2
    report = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as work:
        failures += petabyte_design(report, work)
        failures += pictures_under_a_size_limit(report, work)
    for failure in failures:
        print(f"FAILED: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
