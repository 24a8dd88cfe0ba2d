#!/usr/bin/env python3
"""Runs one whole-program scenario through lumepath-replay and compares the
picture and the text with the committed references.

    check_scenario.py SCENARIO-DIR REPLAY-EXECUTABLE [--update]

A scenario directory holds:
  folder/            the design files; copied afresh to /tmp/lumepath-scenario-NAME
                     for every run, so the path row of the file list is always the same,
                     and removed after the run
  keys               the key script; a line "#check NAME" marks a checkpoint, and the
                     script up to that line is replayed on its own to give the picture
                     of the session at that point
  expected.png/.txt  the references for the whole script
  expected-NAME.png/.txt   the references for checkpoint NAME
  expected-folder/   optional: files the session must leave in the folder, byte for byte

Two things on the file list screen differ between machines and are not compared
as they stand: the number of free bytes (the row is masked in text and picture)
and the order of the listing cells, which is the order the file system yields
the entries in. The cells are compared as a collection instead: the same cells,
each pixel for pixel, and the same empty places.

With --update the references are written from this run instead; look at every
picture before keeping it.
"""

import fcntl
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib
from collections import Counter

ROWS = 30
COLUMNS = 80
CELL_WIDTH_PX = 8
CELL_HEIGHT_PX = 16
WIDTH_PX = COLUMNS * CELL_WIDTH_PX
HEIGHT_PX = ROWS * CELL_HEIGHT_PX
LISTING_CELL_COLUMNS = 18
LISTING_CELLS_PER_ROW = 4
FREE_BYTES_ROW = re.compile(r"^ \d+ Bytes free$")
FREE_BYTES_MASKED = " <free> Bytes free"
CHECK_LINE = re.compile(r"^#check (\S+)\s*$")


def read_png_rgb(path):
    """The pixels of an 8-bit RGB or RGBA PNG as rows of RGB bytes."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    position = 8
    compressed = bytearray()
    width = height = colour_type = None
    while position < len(data):
        (length,) = struct.unpack(">I", data[position : position + 4])
        kind = data[position + 4 : position + 8]
        body = data[position + 8 : position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour_type not in (2, 6) or interlace != 0:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA PNG files without interlace")
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    channels = 3 if colour_type == 2 else 4
    stride = width * channels
    raw = zlib.decompress(bytes(compressed))
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        filter_type = raw[start]
        line = bytearray(raw[start + 1 : start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            upper_left = previous[i - channels] if i >= channels else 0
            if filter_type == 1:
                line[i] = (line[i] + left) & 0xFF
            elif filter_type == 2:
                line[i] = (line[i] + up) & 0xFF
            elif filter_type == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif filter_type == 4:
                estimate = left + up - upper_left
                distances = (abs(estimate - left), abs(estimate - up), abs(estimate - upper_left))
                if distances[0] <= distances[1] and distances[0] <= distances[2]:
                    predictor = left
                elif distances[1] <= distances[2]:
                    predictor = up
                else:
                    predictor = upper_left
                line[i] = (line[i] + predictor) & 0xFF
        previous = line
        if channels == 4:
            line = bytearray(b for i, b in enumerate(line) if i % 4 != 3)
        rows.append(line)
    if width != WIDTH_PX or height != HEIGHT_PX:
        raise ValueError(f"{path}: {width} x {height} pixels, expected {WIDTH_PX} x {HEIGHT_PX}")
    return rows


def read_rows(path):
    with open(path, encoding="utf-8") as file:
        rows = file.read().split("\n")
    if rows and rows[-1] == "":
        rows.pop()
    rows += [""] * (ROWS - len(rows))
    return [row.ljust(COLUMNS) for row in rows]


def listing_regions(rows, folder_path):
    """(first, last) text-row indices of each directory listing on the screen:
    the rows between the path row and the free-bytes row."""
    regions = []
    for index, row in enumerate(rows):
        if FREE_BYTES_ROW.match(row.rstrip()):
            path_row = index - 1
            while path_row >= 0 and rows[path_row].rstrip() != folder_path:
                path_row -= 1
            if path_row >= 0:
                regions.append((path_row + 1, index - 1, index))
    return regions


def cell_slots(row_indices):
    """(text row, first column) of every listing cell in the rows, in screen order."""
    return [
        (row, slot * LISTING_CELL_COLUMNS)
        for row in row_indices
        for slot in range(LISTING_CELLS_PER_ROW)
    ]


def pixel_block(picture, row, column, columns):
    top = row * CELL_HEIGHT_PX
    left = column * CELL_WIDTH_PX * 3
    right = left + columns * CELL_WIDTH_PX * 3
    return b"".join(bytes(picture[top + y][left:right]) for y in range(CELL_HEIGHT_PX))


def blank_block(picture, row, column, columns):
    """Paints a block black so that both pictures agree there once checked."""
    top = row * CELL_HEIGHT_PX
    left = column * CELL_WIDTH_PX * 3
    right = left + columns * CELL_WIDTH_PX * 3
    for y in range(CELL_HEIGHT_PX):
        picture[top + y][left:right] = bytes(right - left)


def compare_listing(expected_rows, actual_rows, expected_picture, actual_picture, region, problems):
    """Checks a listing as a collection of cells and then masks it in both."""
    first, last, free_row = region
    slots = cell_slots(range(first, last + 1))

    def text_of(rows, slot):
        row, column = slot
        return rows[row][column : column + LISTING_CELL_COLUMNS]

    def picture_of(picture, slot):
        row, column = slot
        return pixel_block(picture, row, column, LISTING_CELL_COLUMNS)

    expected_blank = [text_of(expected_rows, s).strip() == "" for s in slots]
    actual_blank = [text_of(actual_rows, s).strip() == "" for s in slots]
    if expected_blank != actual_blank:
        problems.append(f"listing rows {first + 1}-{last + 1}: the cells stand in other places")
    expected_cells = Counter(
        (text_of(expected_rows, s), picture_of(expected_picture, s)) for s in slots
    )
    actual_cells = Counter((text_of(actual_rows, s), picture_of(actual_picture, s)) for s in slots)
    if expected_cells != actual_cells:
        expected_texts = sorted(t for t, _ in expected_cells.elements())
        actual_texts = sorted(t for t, _ in actual_cells.elements())
        if expected_texts != actual_texts:
            problems.append(
                f"listing rows {first + 1}-{last + 1}: cells {actual_texts}, "
                f"expected {expected_texts}"
            )
        else:
            problems.append(f"listing rows {first + 1}-{last + 1}: a cell's pixels differ")
    for slot in slots:
        row, column = slot
        for rows in (expected_rows, actual_rows):
            end = column + LISTING_CELL_COLUMNS
            rows[row] = rows[row][:column] + " " * LISTING_CELL_COLUMNS + rows[row][end:]
        for picture in (expected_picture, actual_picture):
            blank_block(picture, row, column, LISTING_CELL_COLUMNS)

    if not FREE_BYTES_ROW.match(actual_rows[free_row].rstrip()):
        shown = actual_rows[free_row].rstrip()
        problems.append(f"row {free_row + 1}: {shown!r}, expected the free bytes")
    for rows in (expected_rows, actual_rows):
        rows[free_row] = FREE_BYTES_MASKED.ljust(COLUMNS)
    for picture in (expected_picture, actual_picture):
        blank_block(picture, free_row, 0, COLUMNS)


def compare(expected_prefix, actual_prefix, folder_path):
    problems = []
    expected_rows = read_rows(expected_prefix + ".txt")
    actual_rows = read_rows(actual_prefix + ".txt")
    expected_picture = read_png_rgb(expected_prefix + ".png")
    actual_picture = read_png_rgb(actual_prefix + ".png")

    for region in listing_regions(expected_rows, folder_path):
        compare_listing(
            expected_rows, actual_rows, expected_picture, actual_picture, region, problems
        )

    for index, (expected, actual) in enumerate(zip(expected_rows, actual_rows)):
        if expected != actual:
            problems.append(
                f"row {index + 1}: {actual.rstrip()!r}\n   expected {expected.rstrip()!r}"
            )

    differing = []
    for y in range(HEIGHT_PX):
        if expected_picture[y] != actual_picture[y]:
            for x in range(WIDTH_PX):
                if expected_picture[y][3 * x : 3 * x + 3] != actual_picture[y][3 * x : 3 * x + 3]:
                    differing.append((x, y))
    if differing:
        xs = [x for x, _ in differing]
        ys = [y for _, y in differing]
        problems.append(
            f"{len(differing)} pixels differ, within x {min(xs)}-{max(xs)}, y {min(ys)}-{max(ys)}"
        )
    return problems


def key_scripts(keys_path):
    """The key script of each checkpoint and of the whole session, as (name, text);
    the whole session has the name None."""
    with open(keys_path, encoding="utf-8") as file:
        lines = file.read().splitlines()
    scripts = []
    so_far = []
    for line in lines:
        match = CHECK_LINE.match(line)
        if match:
            scripts.append((match.group(1), "".join(kept + "\n" for kept in so_far)))
        else:
            so_far.append(line)
    scripts.append((None, "".join(kept + "\n" for kept in so_far)))
    return scripts


def fresh_folder(scenario_dir, folder_path):
    shutil.rmtree(folder_path, ignore_errors=True)
    shutil.copytree(os.path.join(scenario_dir, "folder"), folder_path)


def run_scripts(scenario_dir, replay, name, folder_path, output_dir, update):
    """Replays every checkpoint's script and the whole one; True if any failed."""
    failed = False
    for checkpoint, script in key_scripts(os.path.join(scenario_dir, "keys")):
        label = checkpoint or "end"
        stem = "expected" if checkpoint is None else f"expected-{checkpoint}"
        expected_prefix = os.path.join(scenario_dir, stem)
        actual_prefix = os.path.join(output_dir, label)
        script_path = actual_prefix + ".keys"
        with open(script_path, "w", encoding="utf-8") as file:
            file.write(script)
        fresh_folder(scenario_dir, folder_path)
        run = subprocess.run(
            [replay, folder_path, script_path, actual_prefix], capture_output=True, text=True
        )
        if run.returncode != 0:
            print(
                f"{name} [{label}]: lumepath-replay failed ({run.returncode}): "
                f"{run.stderr.strip()}"
            )
            failed = True
            continue
        if "keys left over" in run.stdout:
            print(f"{name} [{label}]: the session ended before all keys were used")
            failed = True

        if update:
            shutil.copyfile(actual_prefix + ".png", expected_prefix + ".png")
            shutil.copyfile(actual_prefix + ".txt", expected_prefix + ".txt")
            print(f"{name} [{label}]: wrote {stem}.png and {stem}.txt")
        else:
            problems = compare(expected_prefix, actual_prefix, folder_path)
            for problem in problems:
                print(f"{name} [{label}]: {problem}")
            if problems:
                print(f"{name} [{label}]: this run's picture and text are in {output_dir}")
                failed = True

        expected_folder = os.path.join(scenario_dir, "expected-folder")
        if checkpoint is None and os.path.isdir(expected_folder):
            for entry in sorted(os.listdir(expected_folder)):
                written = os.path.join(folder_path, entry)
                reference = os.path.join(expected_folder, entry)
                if update:
                    shutil.copyfile(written, reference)
                    print(f"{name}: wrote expected-folder/{entry}")
                    continue
                if not os.path.isfile(written):
                    print(f"{name}: the session left no file {entry}")
                    failed = True
                    continue
                with open(written, "rb") as a, open(reference, "rb") as b:
                    if a.read() != b.read():
                        print(f"{name}: {entry} differs from expected-folder/{entry}")
                        failed = True
    return failed


def main():
    arguments = [a for a in sys.argv[1:] if a != "--update"]
    update = len(arguments) != len(sys.argv) - 1
    if len(arguments) != 2:
        print("usage: check_scenario.py SCENARIO-DIR REPLAY-EXECUTABLE [--update]", file=sys.stderr)
        return 2
    scenario_dir, replay = (os.path.abspath(a) for a in arguments)
    name = os.path.basename(scenario_dir.rstrip("/"))
    folder_path = f"/tmp/lumepath-scenario-{name}"
    output_dir = os.path.abspath(os.path.join("scenario-output", name))
    os.makedirs(output_dir, exist_ok=True)

    # The folder path is fixed so that the path row is the same everywhere,
    # and so every run on this machine (the normal and the sanitizer build,
    # other checkouts) uses the same folder. The run holds a lock on the
    # directory that folder stands in, which every such run shares and which
    # needs no lock file, and removes the folder when it is done.
    lock = os.open(os.path.dirname(folder_path), os.O_RDONLY | os.O_DIRECTORY)
    try:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            failed = run_scripts(scenario_dir, replay, name, folder_path, output_dir, update)
        finally:
            shutil.rmtree(folder_path, ignore_errors=True)
    finally:
        os.close(lock)
    if not failed:
        print(f"{name}: {'references written' if update else 'matches its references'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
