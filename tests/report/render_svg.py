#!/usr/bin/env python3
"""Writes the report page of each example as SVG, checks that it is
well-formed XML, and renders it in headless Chromium: the render must succeed
and show more than a blank page. Without Chromium the test is reported as
skipped (exit 77) once the XML has been checked."""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree


def main():
    report, examples = sys.argv[1], sys.argv[2]
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    with tempfile.TemporaryDirectory() as work:
        for name in ("PRISM.DAT", "MIRROR.DAT", "PORRO.DAT"):
            svg = os.path.join(work, name + ".svg")
            subprocess.run([report, os.path.join(examples, name), "--svg", svg],
                           check=True, stdout=subprocess.DEVNULL)
            root = ElementTree.parse(svg).getroot()
            if root.tag != "{http://www.w3.org/2000/svg}svg":
                sys.exit(f"{svg}: root element is {root.tag}")
            if chromium is None:
                continue
            shot = os.path.join(work, name + ".png")
            # Chromium refuses to start as root unless its sandbox is off;
            # nobody else needs that.
            sandbox = ["--no-sandbox"] if os.geteuid() == 0 else []
            subprocess.run([chromium, "--headless", "--disable-gpu", *sandbox,
                            "--no-first-run", "--disable-background-networking",
                            "--disable-component-update", "--disable-sync",
                            f"--user-data-dir={os.path.join(work, 'profile')}",
                            f"--screenshot={shot}", "--window-size=1000,800",
                            "file://" + svg],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=120)
            # A blank white page compresses to a few kilobytes; the report page
            # with its lines and text to far more.
            size = os.path.getsize(shot)
            if size < 20000:
                sys.exit(f"{name}: the rendered page is nearly empty ({size} bytes)")
            print(f"{name}: rendered, {size} bytes")
    if chromium is None:
        print("chromium not installed: checked the XML only")
        sys.exit(77)


if __name__ == "__main__":
    main()
