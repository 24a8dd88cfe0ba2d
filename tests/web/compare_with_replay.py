#!/usr/bin/env python3
"""Compares the frames that scenario_test.mjs saved from the page with
lumepath-replay on the same keys: for every stepNN.keys in the output folder,
the replay runs on the scenario's folder and its picture and text must match
stepNN.png and stepNN.txt, with the rules of the native scenario check (free
bytes masked, listing cells compared as a collection). The folder the page
ended with must hold the files the replay's folder holds, and the scenario's
committed references must match the frames at the end and at its checkpoints.

    compare_with_replay.py SCENARIO-DIR REPLAY-EXECUTABLE OUTPUT-DIR
"""

import fcntl
import filecmp
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree, however it is started
import check_scenario  # noqa: E402


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    scenario_dir, replay, output_dir = (os.path.abspath(a) for a in sys.argv[1:])
    name = os.path.basename(scenario_dir.rstrip("/"))
    folder_path = f"/tmp/lumepath-scenario-{name}"
    steps = sorted(f[:-5] for f in os.listdir(output_dir) if f.endswith(".keys"))
    if not steps:
        print(f"{name}: the page saved no frames")
        return 1
    failed = False
    # The same fixed folder as the native scenario check, under the same lock:
    # the one on the directory that folder stands in.
    lock = os.open(os.path.dirname(folder_path), os.O_RDONLY | os.O_DIRECTORY)
    try:
        fcntl.flock(lock, fcntl.LOCK_EX)
        for step in steps:
            page_prefix = os.path.join(output_dir, step)
            replay_prefix = page_prefix + "-replay"
            check_scenario.fresh_folder(scenario_dir, folder_path)
            run = subprocess.run(
                [replay, folder_path, page_prefix + ".keys", replay_prefix],
                capture_output=True,
                text=True,
            )
            if run.returncode != 0:
                print(f"{name} [{step}]: lumepath-replay failed: {run.stderr.strip()}")
                failed = True
                continue
            for problem in check_scenario.compare(replay_prefix, page_prefix, folder_path):
                print(f"{name} [{step}]: {problem}")
                failed = True
        page_folder = os.path.join(output_dir, "folder")
        replay_files = sorted(os.listdir(folder_path))
        page_files = sorted(os.listdir(page_folder))
        if replay_files != page_files:
            print(f"{name}: the page's folder holds {page_files}, the replay's {replay_files}")
            failed = True
        for entry in set(replay_files) & set(page_files):
            if not filecmp.cmp(
                os.path.join(folder_path, entry), os.path.join(page_folder, entry), shallow=False
            ):
                print(f"{name}: {entry} differs between the page and the replay")
                failed = True
        # The committed references of the scenario: the last frame, and the
        # frames at its checkpoints.
        references = {"expected": steps[-1]}
        with open(os.path.join(output_dir, "checkpoints.json"), encoding="utf-8") as file:
            for checkpoint, step in json.load(file).items():
                references[f"expected-{checkpoint}"] = f"step{step:02d}"
        for stem, step in references.items():
            expected_prefix = os.path.join(scenario_dir, stem)
            if not os.path.isfile(expected_prefix + ".png"):
                print(f"{name}: no reference {stem}.png")
                failed = True
                continue
            for problem in check_scenario.compare(
                expected_prefix, os.path.join(output_dir, step), folder_path
            ):
                print(f"{name} [{stem}]: {problem}")
                failed = True
        shutil.rmtree(folder_path, ignore_errors=True)
    finally:
        os.close(lock)
    print(f"{name}: {len(steps)} frames {'differ' if failed else 'match lumepath-replay'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
