#!/usr/bin/env python3
"""The manual pages: groff reads them without a warning, lexgrog finds their
NAME line, and lumepath-report(1) describes every option the program's
--help lists.

    man_pages_test.py MAN-DIR LUMEPATH-REPORT
"""

import os
import re
import subprocess
import sys


def main():
    man_dir, report = sys.argv[1], sys.argv[2]
    failures = []
    for page in ("lumepath.1", "lumepath-report.1"):
        path = os.path.join(man_dir, page)
        run = subprocess.run(
            ["groff", "-man", "-Tutf8", "-ww", "-z", path], capture_output=True, text=True
        )
        if run.returncode != 0 or run.stderr:
            failures.append(f"{page}: groff says {run.stderr.strip() or run.returncode}")
        run = subprocess.run(["lexgrog", path], capture_output=True, text=True)
        if run.returncode != 0:
            failures.append(f"{page}: lexgrog finds no NAME line: {run.stdout.strip()}")
    help_text = subprocess.run([report, "--help"], capture_output=True, text=True, check=True)
    options = set(re.findall(r"--[a-z][a-z-]*", help_text.stdout))
    with open(os.path.join(man_dir, "lumepath-report.1"), encoding="utf-8") as page:
        described = set(re.findall(r"\\-\\-([a-z][a-z\\-]*)", page.read()))
    described = {"--" + name.replace("\\-", "-") for name in described}
    for option in sorted(options - described):
        failures.append(f"lumepath-report.1 does not describe {option}")
    if not options:
        failures.append("lumepath-report --help lists no option")
    for failure in failures:
        print(failure)
    print(f"{len(options)} options of lumepath-report checked, {len(failures)} problems")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
