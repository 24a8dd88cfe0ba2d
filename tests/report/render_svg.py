#!/usr/bin/env python3
"""Writes the report page of each example, and the page comparing all three,
as SVG, checks that it is well-formed XML, and renders it in headless
Chromium: the render must succeed and show more than a blank page. Without
Chromium the test is reported as skipped (exit 77) once the XML has been
checked; with Chromium installed a render that fails is a failure, with the
reason.

Chromium may exit 0 before its screenshot is on disk, or without one when a
launch goes wrong, so each launch has a profile of its own (no second
instance hands its work to a first one still closing), the file is waited
for, and a launch that leaves no screenshot is tried once more."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

LAUNCHES = 2
SCREENSHOT_WAIT_S = 10.0


def page_size(root):
    """The page's size in pixels, as the SVG states it."""
    return int(float(root.get("width"))), int(float(root.get("height")))


def wait_for_file(path, seconds):
    """The file's size once it has stopped growing, or None if it never came."""
    deadline = time.monotonic() + seconds
    last = -1
    while time.monotonic() < deadline:
        if os.path.exists(path):
            size = os.path.getsize(path)
            if size > 0 and size == last:
                return size
            last = size
        time.sleep(0.1)
    return None


def render(chromium, svg, shot, size, work, name):
    """Renders svg into shot; returns its size in bytes or exits with why not."""
    # Chromium refuses to start as root unless its sandbox is off; nobody
    # else needs that.
    sandbox = ["--no-sandbox"] if os.geteuid() == 0 else []
    reasons = []
    for launch in range(1, LAUNCHES + 1):
        profile = os.path.join(work, f"profile-{name}-{launch}")
        if os.path.exists(shot):
            os.remove(shot)
        command = [
            chromium,
            "--headless",
            "--disable-gpu",
            *sandbox,
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            f"--user-data-dir={profile}",
            f"--screenshot={shot}",
            f"--window-size={size[0]},{size[1]}",
            "file://" + svg,
        ]
        try:
            result = subprocess.run(
                command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120
            )
        except subprocess.TimeoutExpired:
            reasons.append(f"launch {launch}: no exit within 120 s")
            continue
        written = wait_for_file(shot, SCREENSHOT_WAIT_S)
        if result.returncode == 0 and written is not None:
            return written
        tail = result.stderr.decode(errors="replace").strip().splitlines()[-3:]
        reasons.append(
            f"launch {launch}: exit status {result.returncode}, "
            f"{'screenshot of ' + str(written) + ' bytes' if written else 'no screenshot'}"
            f"{'; ' + ' | '.join(tail) if tail else ''}"
        )
    sys.exit(f"{name}: Chromium did not render the page: " + "; ".join(reasons))


def main():
    report, examples = os.path.abspath(sys.argv[1]), sys.argv[2]
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    with tempfile.TemporaryDirectory() as work:
        designs = ("PRISM.DAT", "MIRROR.DAT", "PORRO.DAT")
        pages = [(name, [name]) for name in designs] + [("compared", [*designs, "--compare"])]
        for name, arguments in pages:
            svg = os.path.join(work, name + ".svg")
            subprocess.run(
                [report, *arguments, "--svg", svg],
                cwd=examples,
                check=True,
                stdout=subprocess.DEVNULL,
            )
            root = ElementTree.parse(svg).getroot()
            if root.tag != "{http://www.w3.org/2000/svg}svg":
                sys.exit(f"{svg}: root element is {root.tag}")
            if chromium is None:
                continue
            shot = os.path.join(work, name + ".png")
            size = render(chromium, svg, shot, page_size(root), work, name)
            # A blank white page compresses to a few kilobytes; the report page
            # with its lines and text to far more.
            if size < 20000:
                sys.exit(f"{name}: the rendered page is nearly empty ({size} bytes)")
            print(f"{name}: rendered, {size} bytes")
    if chromium is None:
        print("chromium not installed: checked the XML only")
        sys.exit(77)


if __name__ == "__main__":
    main()
