#!/usr/bin/env python3
"""Measures what a long folder listing costs LUMEPATH's window at start-up.

    listing_figures.py LUMEPATH [OLD-LUMEPATH]

Called by listing_figures.sh. Starts the program under Xvfb in a folder of 10
design files and in one of 20,000, alternately, and prints the median time
from start to the first frame on the screen for each, and their ratio, all
from this one run. A measurement, not a test: figures vary by machine.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_figures import ROOT, Program, Server  # noqa: E402

# Where the two folders are made: LISTING_DIR, or the system's temporary
# folder. Reading 20,000 names costs the file system milliseconds of its own
# (an ext4 folder several, a tmpfs one less), which the figures include.
BASE = os.environ.get("LISTING_DIR") or tempfile.gettempdir()

STARTS = 7
FEW = 10
MANY = 20000


def folder_of(count):
    folder = tempfile.mkdtemp(prefix=f"lumepath-listing-{count}-", dir=BASE)
    design = os.path.join(ROOT, "examples", "PRISM.DAT")
    for number in range(count):
        shutil.copy(design, os.path.join(folder, f"D{number:05d}.DAT"))
    return folder


def startup_ms(program_path, folders, server):
    """Median start-up in each folder, the folders taken in turn."""
    times = {folder: [] for folder in folders}
    for _ in range(STARTS):
        for folder in folders:
            program = Program("lumepath", [program_path], server, 1, folder, lumepath=True)
            process, seconds = program.start()
            program.stop(process)
            times[folder].append(1000 * seconds)
    return [statistics.median(times[folder]) for folder in folders]


def main():
    programs = [("now", os.path.abspath(sys.argv[1]))]
    if len(sys.argv) > 2:
        programs.insert(0, ("before", os.path.abspath(sys.argv[2])))
    folders = [folder_of(FEW), folder_of(MANY)]
    server = Server(1024, 768)
    try:
        kind = subprocess.run(
            ["stat", "-f", "-c", "%T", BASE], capture_output=True, text=True
        ).stdout.strip()
        print(
            f"== start to first frame, median of {STARTS} (Xvfb 1024x768, no window manager),"
            f" folders in {BASE} ({kind})"
        )
        for label, path in programs:
            few, many = startup_ms(path, folders, server)
            print(
                f"LUMEPATH {label:6}  {FEW:5} files: {few:7.1f} ms   {MANY} files: "
                f"{many:7.1f} ms   ratio x{many / few:.2f}"
            )
    finally:
        server.close()
        for folder in folders:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
