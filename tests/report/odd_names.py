#!/usr/bin/env python3
"""Runs lumepath-report on a design whose file name and prism name hold bytes
that are not UTF-8 and terminal control codes, as old files may, and checks
every output: the text and the messages on standard error are valid UTF-8
with no control code but the line end, the JSON parses, the SVG is
well-formed XML, and the PNG is written. Each odd byte or control code is
shown as U+FFFD, as the main screen shows it."""
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

# Latin-1 e-acute (not UTF-8), ESC, BEL and U+009B (a C1 control that a
# terminal may take for the start of an escape sequence).
FILE_NAME = b"ODD\xe9\x1b[1m.DAT"
PRISM_NAME = b"Amici \xe9 \x1b]0;t\x07 \xc2\x9b end"
SHOWN_FILE = "ODD\ufffd\ufffd[1m.DAT"
SHOWN_PRISM = "Amici \ufffd \ufffd]0;t\ufffd \ufffd end"
DESIGN = (
    b" 60 ,  a\r\n 350 ,  b\r\n 3 ,  " + PRISM_NAME + b"\r\n 33 ,  c\r\n 33 ,  d\r\n"
    b" 34.6 ,  e\r\n 27 ,  f\r\n 40 ,  g\r\n"
)


def printable(what, data):
    """The bytes as text, or the reason they could reach a terminal raw."""
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        sys.exit(f"{what}: not UTF-8 ({error})")
    for character in text:
        code = ord(character)
        if character != "\n" and (code < 0x20 or 0x7F <= code < 0xA0):
            sys.exit(f"{what}: control code U+{code:04X} in {text!r}")
    return text


def run(report, work, *arguments, status=0):
    result = subprocess.run([report, *arguments], cwd=work, capture_output=True, timeout=60)
    if result.returncode != status:
        sys.exit(f"{arguments}: exit {result.returncode}, not {status}: {result.stderr!r}")
    return printable(f"{arguments} stderr", result.stderr), result.stdout


def main():
    report = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work.encode(), FILE_NAME), "wb") as design:
            design.write(DESIGN)
        name = os.fsdecode(FILE_NAME)

        _, out = run(report, work, name)
        text = printable("text", out)
        if not text.startswith(f"{SHOWN_FILE}: {SHOWN_PRISM} (catalogue row 3, prism)\n"):
            sys.exit(f"text begins {text[:80]!r}")

        _, out = run(report, work, name, "--json")
        figures = json.loads(printable("json", out))
        if (figures["file"], figures["design"]["prismName"]) != (SHOWN_FILE, SHOWN_PRISM):
            sys.exit(f"json: {figures['file']!r}, {figures['design']['prismName']!r}")

        run(report, work, name, "--svg", "page.svg")
        root = ElementTree.parse(os.path.join(work, "page.svg")).getroot()
        texts = [element.text or "" for element in root.iter("{http://www.w3.org/2000/svg}text")]
        if not any(f"{SHOWN_FILE}: {SHOWN_PRISM}" in text for text in texts):
            sys.exit(f"svg: no text shows the names: {texts[:3]!r}")

        run(report, work, name, "--png", "page.png")
        with open(os.path.join(work, "page.png"), "rb") as picture:
            if picture.read(8) != b"\x89PNG\r\n\x1a\n":
                sys.exit("png: not a PNG file")

        # A design that cannot be read is named on standard error alike.
        missing = os.fsdecode(b"GONE\x1b[2J\xff.DAT")
        err, _ = run(report, work, missing, status=2)
        if err != "lumepath-report: GONE\ufffd[2J\ufffd.DAT: no such file\n":
            sys.exit(f"stderr: {err!r}")
        err, _ = run(report, work, name, "--eyepiece", os.fsdecode(b"\x1b[2J"), status=2)
        if not err.startswith("lumepath-report: --eyepiece '\ufffd[2J': "):
            sys.exit(f"stderr: {err!r}")
    print("text, JSON, SVG, PNG and messages printable")


if __name__ == "__main__":
    main()
