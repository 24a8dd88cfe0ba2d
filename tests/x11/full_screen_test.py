#!/usr/bin/env python3
"""F11 in a real X server, with and without a window manager.

    full_screen_test.py LUMEPATH-EXECUTABLE LUMEPATH-REPLAY-EXECUTABLE

On a 1400 x 1100 Xvfb screen the window starts at 1280 x 960 (twice the
picture). F11 asks for full screen: openbox grants 1400 x 1100, where the
picture stays at twice its size with black bars around it; with no window
manager nothing is granted and the window keeps its size. Either way, and
after a second F11, the window must show the whole picture, pixel for pixel
what lumepath-replay draws, letterboxed in the size the window really has.

Needs what real_window_test.py needs, and openbox (./project.sh test installs it).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True
from real_window_test import (  # noqa: E402
    HEIGHT_PX,
    WIDTH_PX,
    Failure,
    Session,
    end_process_group,
    require_tools,
    start_process_group,
)

SCREEN = (1400, 1100)
PICTURE_TIMEOUT_S = 15


def placement(width, height):
    """Where the picture goes in a window of this size (sizes of twice or more)."""
    factor = min(width // WIDTH_PX, height // HEIGHT_PX)
    if factor < 2:
        raise Failure(f"the window is {width} x {height}; this test expects twice the picture")
    return factor, (width - WIDTH_PX * factor) // 2, (height - HEIGHT_PX * factor) // 2


class FullScreenSession(Session):
    def __init__(self, lumepath, replay, work_dir, window_manager, render_driver):
        super().__init__(lumepath, replay, work_dir)
        self.screen_size = f"{SCREEN[0]}x{SCREEN[1]}x24"
        self.window_manager = window_manager
        self.render_driver = render_driver
        self.manager = None

    def environment(self):
        env = super().environment()
        if self.render_driver:
            env["SDL_RENDER_DRIVER"] = self.render_driver
        return env

    def start_window_manager(self):
        if not self.window_manager:
            return
        if shutil.which(self.window_manager) is None:
            raise Failure(f"missing {self.window_manager} (./project.sh test installs it)")
        log = open(os.path.join(self.work_dir, "wm.log"), "wb")
        self.manager = start_process_group(
            [self.window_manager], env=self.environment(), stdout=log, stderr=log
        )
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            found = subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                env=self.environment(),
                capture_output=True,
                text=True,
            )
            if "window id" in found.stdout:
                return
            time.sleep(0.1)
        raise Failure(f"{self.window_manager} did not start")

    def expect_whole_picture(self, what, expected):
        """Waits until the window, at whatever size it has, shows the expected
        picture letterboxed and whole, with black bars. Returns the size."""
        started = time.monotonic()
        detail = "no screenshot"
        while time.monotonic() - started < PICTURE_TIMEOUT_S:
            x, y, width, height = self.window_geometry()
            factor, left, top = placement(width, height)
            rows = self.connection.grab_rgb(x, y, width, height)
            if rows is not None:
                detail = self.compare(rows, expected, factor, left, top, width, height)
                if detail is None:
                    print(
                        f"{what}: the whole picture at {factor}x in a {width} x {height} "
                        f"window, at ({left}, {top})"
                    )
                    return width, height
            time.sleep(0.1)
        raise Failure(f"{what}: {detail}")

    @staticmethod
    def compare(rows, expected, factor, left, top, width, height):
        black = bytes(3 * width)
        for line in list(range(top)) + list(range(top + HEIGHT_PX * factor, height)):
            if bytes(rows[line]) != black:
                return f"window row {line} should be a black bar"
        for line in range(HEIGHT_PX):
            for step in range(factor):
                row = rows[top + line * factor + step]
                if any(row[: 3 * left]) or any(row[3 * (left + WIDTH_PX * factor) :]):
                    return f"the bars beside picture row {line} are not black"
                inside = row[3 * left : 3 * (left + WIDTH_PX * factor)]
                for channel in range(3):
                    for offset in range(factor):
                        if inside[3 * offset + channel :: 3 * factor] != expected[line][channel::3]:
                            return f"picture row {line} differs from the replay's"
        return None

    def run(self):
        os.makedirs(self.folder)
        for name in ("PRISM.DAT", "MIRROR.DAT"):
            shutil.copy(
                os.path.join(os.path.dirname(os.path.dirname(HERE)), "examples", name), self.folder
            )
        shutil.copytree(self.folder, self.pristine)
        self.start_server()
        self.start_window_manager()
        self.start_program()
        self.step("typed", [("type", "PRISM.DAT", ["PRISM.DAT"]), ("key", "Return", ["<Enter>"])])
        expected, _, _ = self.replay_picture("typed-again")
        sizes = []
        for what in ("full screen", "full screen left"):
            self.tool("xdotool", "key", "F11")
            time.sleep(0.5)  # a granted size arrives in steps
            sizes.append(self.expect_whole_picture(what, expected))
        if self.window_manager and sizes[0] != SCREEN:
            raise Failure(f"{self.window_manager} granted {sizes[0]}, not the screen {SCREEN}")
        if not self.window_manager and sizes[0] != (2 * WIDTH_PX, 2 * HEIGHT_PX):
            raise Failure(f"without a window manager the window became {sizes[0]}")

    def clean_up(self):
        super().clean_up()
        end_process_group(self.manager, self.window_manager or "")


def main():
    if len(sys.argv) != 3:
        print(
            "usage: full_screen_test.py LUMEPATH-EXECUTABLE LUMEPATH-REPLAY-EXECUTABLE",
            file=sys.stderr,
        )
        return 2
    lumepath, replay = (os.path.abspath(argument) for argument in sys.argv[1:])
    # The renderer the program picks here (the software one), and GL, which
    # counts rows from the bottom of the window SDL believes in.
    for window_manager, render_driver in (
        (None, None),
        (None, "opengl"),
        ("openbox", None),
        ("openbox", "opengl"),
    ):
        work_dir = tempfile.mkdtemp(prefix="lumepath-full-screen-")
        session = FullScreenSession(lumepath, replay, work_dir, window_manager, render_driver)
        print(f"-- {window_manager or 'no window manager'}, {render_driver or 'chosen'} renderer")
        try:
            require_tools()
            session.run()
        except Failure as failure:
            print(
                f"FAILED ({window_manager or 'no window manager'}, "
                f"{render_driver or 'chosen'} renderer): {failure}",
                file=sys.stderr,
            )
            print(f"(logs kept in {work_dir})", file=sys.stderr)
            return 1
        finally:
            session.clean_up()
        shutil.rmtree(work_dir, ignore_errors=True)
    print("full screen passed with and without a window manager")
    return 0


if __name__ == "__main__":
    sys.exit(main())
