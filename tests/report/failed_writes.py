#!/usr/bin/env python3
"""Runs lumepath-report with a standard output that takes nothing: a full
device (/dev/full), a closed descriptor, and a pipe whose reader has gone.
Each is a failed write of the report, and must end with one line on
standard error that says so and exit status 1, never exit 0 in silence nor a
kill by SIGPIPE. A picture asked for beside it is still written whole, and
no report text lands in it."""
import os
import signal
import subprocess
import sys
import tempfile

SAID = "lumepath-report: cannot write the report to standard output ({})\n"


def run(report, arguments, cwd, stdout, close_stdout=False):
    """The exit status and standard error of one run."""
    command = [report, *arguments]
    if close_stdout:
        # The shell closes descriptor 1 and then runs the report in its place.
        command = ["sh", "-c", 'exec "$0" "$@" >&-', *command]
    result = subprocess.run(command, cwd=cwd, stdout=stdout, stderr=subprocess.PIPE, timeout=60)
    return result.returncode, result.stderr.decode(errors="replace")


def expect(what, outcome, status, said):
    returncode, err = outcome
    if returncode < 0:
        sys.exit(f"{what}: killed by {signal.Signals(-returncode).name}, said {err!r}")
    if (returncode, err) != (status, said):
        sys.exit(f"{what}: exit {returncode}, said {err!r}; expected exit {status}, {said!r}")
    print(f"{what}: exit {returncode}, {err.strip()}")


def gone_reader_pipe():
    """The writing end of a pipe whose reading end is already closed."""
    reading, writing = os.pipe()
    os.close(reading)
    return writing


def main():
    report = os.path.abspath(sys.argv[1])
    examples = os.path.abspath(sys.argv[2])
    prism = os.path.join(examples, "PRISM.DAT")
    with tempfile.TemporaryDirectory() as work:
        with open("/dev/full", "wb") as full:
            expect(
                "text to /dev/full",
                run(report, [prism], work, full),
                1,
                SAID.format("No space left on device"),
            )
            expect(
                "SVG on standard output to /dev/full",
                run(report, [prism, "--svg", "-"], work, full),
                1,
                "lumepath-report: -: cannot write to standard output "
                "(No space left on device)\n",
            )
        expect(
            "JSON to a closed standard output",
            run(report, [prism, "--json"], work, None, close_stdout=True),
            1,
            SAID.format("Bad file descriptor"),
        )
        writing = gone_reader_pipe()
        try:
            expect(
                "text to a pipe nobody reads",
                run(report, [prism], work, writing),
                1,
                SAID.format("Broken pipe"),
            )
        finally:
            os.close(writing)

        # The picture's temporary file must not take the closed descriptor's
        # number, or the report would be written into the picture.
        expect(
            "closed standard output beside a picture",
            run(report, [prism, "--svg", "page.svg"], work, None, close_stdout=True),
            1,
            SAID.format("Bad file descriptor"),
        )
        with open(os.path.join(work, "page.svg"), encoding="utf-8") as page:
            picture = page.read()
        if not picture.startswith("<?xml") or not picture.rstrip().endswith("</svg>"):
            sys.exit(f"the picture is not a whole SVG: {picture[:60]!r} ... {picture[-60:]!r}")
        if "(catalogue row 3, prism)" in picture:
            sys.exit("the text report was written into the picture")


if __name__ == "__main__":
    main()
