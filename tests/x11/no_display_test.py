#!/usr/bin/env python3
"""Without a display LUMEPATH says so and ends, instead of running unseen.

    no_display_test.py LUMEPATH-EXECUTABLE

Runs the program with DISPLAY unset and with DISPLAY naming a display no
server answers, no video driver named: each time it must end with status 1
within a few seconds, print "lumepath: cannot open the window: ..." and
nothing else on its terminal.
"""

import os
import subprocess
import sys
import tempfile

LIMIT_S = 5
MESSAGE = "lumepath: cannot open the window: "


def unused_display():
    for number in range(99, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and not os.path.exists(
            f"/tmp/.X{number}-lock"
        ):
            return f":{number}"
    raise RuntimeError("no unused display number")


def main():
    if len(sys.argv) != 2:
        print("usage: no_display_test.py LUMEPATH-EXECUTABLE", file=sys.stderr)
        return 2
    program = os.path.abspath(sys.argv[1])
    failures = []
    for what, display in (("DISPLAY unset", None), ("DISPLAY without a server", unused_display())):
        env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"):
            env.pop(name, None)
        if display:
            env["DISPLAY"] = display
        # Known leaks inside SDL's libraries, for the sanitizer build.
        env.setdefault(
            "LSAN_OPTIONS",
            "suppressions="
            + os.path.join(
                os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "window", "lsan.supp"
            )
            + ":print_suppressions=0",
        )
        with tempfile.TemporaryDirectory() as folder:
            try:
                run = subprocess.run(
                    [program],
                    cwd=folder,
                    env=env,
                    stdin=subprocess.DEVNULL,
                    capture_output=True,
                    text=True,
                    timeout=LIMIT_S,
                )
            except subprocess.TimeoutExpired:
                failures.append(f"{what}: still running after {LIMIT_S} s")
                continue
        lines = run.stdout.splitlines() + run.stderr.splitlines()
        print(f"{what}: status {run.returncode}, {lines}")
        if run.returncode != 1:
            failures.append(f"{what}: status {run.returncode}, expected 1")
        if len(lines) != 1 or not lines[0].startswith(MESSAGE):
            failures.append(f"{what}: printed {lines!r}, expected one line {MESSAGE!r}...")
    for failure in failures:
        print("FAILED: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
