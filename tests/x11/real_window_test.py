#!/usr/bin/env python3
"""The real LUMEPATH window in a real X server, driven by synthetic key presses.

    real_window_test.py LUMEPATH-EXECUTABLE LUMEPATH-REPLAY-EXECUTABLE

Starts Xvfb, starts the program in a folder of design files, focuses its window
and types a whole session through XTEST, as a keyboard would: the file name
(with a keypad arrow in the line input while Num Lock is off), the keypad with
Num Lock on, the main keyboard's digits and punctuation, the ray toggle, a save
under a new name, a Load, a declined and a confirmed Quit. At each checkpoint
the window's picture must become, pixel for pixel, what lumepath-replay draws
for the same keys (scaled by the window's whole factor); the saved file must
hold the expected bytes and the program must end with status 0.

Needs Xvfb, xdotool, xset and xwininfo (packages xvfb, xdotool, x11-xserver-utils,
x11-utils) and
libX11 / libXtst; ./project.sh test installs them.
"""

import ctypes
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE_ROOT, "scripts"))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from check_scenario import FREE_BYTES_ROW, read_png_rgb  # noqa: E402

WIDTH_PX, HEIGHT_PX = 640, 480
CELL_HEIGHT_PX = 16
PICTURE_TIMEOUT_S = 30
START_TIMEOUT_S = 30
OUTPUT_DIR = os.path.abspath("real-window-output")

# What the session saves: the prism design after the edits below, under the new name.
SAVED_NAME = "PLAN2.DAT"
SAVED_BYTES = (
    b" 75.1 ,  Objective diameter\r\n"
    b" 225 ,  Objective focal length\r\n"
    b" 4 ,  2 in. prism\r\n"
    b" 48 ,  Prism front aperture\r\n"
    b" 48 ,  Prism rear aperture\r\n"
    b" 50.8 ,  Prism thickness along optical axis\r\n"
    b" 50.8 ,  Eyepiece field stop diameter\r\n"
    b" 40 ,  Prism rear-to-field stop distance\r\n"
)

XK_KP_2 = 0xFFB2
XK_KP_4 = 0xFFB4
XK_KP_6 = 0xFFB6
XK_KP_8 = 0xFFB8
Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFFFFFFFFFF


class Failure(Exception):
    pass


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the pixel layout goes.
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_ubyte)),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
    ]


ERROR_HANDLER_TYPE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


@ERROR_HANDLER_TYPE
def ignore_x_error(_display, _event):
    # Xlib's default handler ends the process; a failed grab is retried instead.
    return 0


class XConnection:
    """The test's own client connection: screenshots and XTEST key presses."""

    def __init__(self, display_name):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        x11 = self.x11
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [
            ctypes.c_void_p,
            ctypes.c_ulong,
            ctypes.c_int,
            ctypes.c_int,
            ctypes.c_uint,
            ctypes.c_uint,
            ctypes.c_ulong,
            ctypes.c_int,
        ]
        x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x11.XSetErrorHandler.argtypes = [ERROR_HANDLER_TYPE]
        self.xtst.XTestFakeKeyEvent.argtypes = [
            ctypes.c_void_p,
            ctypes.c_uint,
            ctypes.c_int,
            ctypes.c_ulong,
        ]
        x11.XSetErrorHandler(ignore_x_error)
        self.display = x11.XOpenDisplay(display_name.encode())
        if not self.display:
            raise Failure(f"cannot connect to {display_name}")
        self.root = x11.XDefaultRootWindow(self.display)

    def close(self):
        if self.display:
            self.x11.XCloseDisplay(self.display)
            self.display = None

    def press_physical_key(self, keysym):
        """Presses and releases the key that carries keysym, by its keycode, so
        that the server's own modifier state (Num Lock) decides what it gives."""
        keycode = self.x11.XKeysymToKeycode(self.display, keysym)
        if keycode == 0:
            raise Failure(f"no keycode carries keysym {keysym:#x}")
        self.xtst.XTestFakeKeyEvent(self.display, keycode, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.display, keycode, 0, 0)
        self.x11.XSync(self.display, 0)

    def grab_rgb(self, x, y, width, height):
        """The screen's pixels in the rectangle as rows of RGB bytes, or None."""
        image_pointer = self.x11.XGetImage(
            self.display, self.root, x, y, width, height, ALL_PLANES, Z_PIXMAP
        )
        if not image_pointer:
            return None
        try:
            image = image_pointer.contents
            if image.bits_per_pixel != 32:
                raise Failure(f"screenshot with {image.bits_per_pixel} bits a pixel; expected 32")
            raw = ctypes.string_at(image.data, image.bytes_per_line * image.height)
            offsets = []
            for mask in (image.red_mask, image.green_mask, image.blue_mask):
                shift = (mask & -mask).bit_length() - 1
                offsets.append(shift // 8 if image.byte_order == 0 else 3 - shift // 8)
            rows = []
            for line in range(image.height):
                start = line * image.bytes_per_line
                pixels = raw[start : start + 4 * image.width]
                row = bytearray(3 * image.width)
                for channel, offset in enumerate(offsets):
                    row[channel::3] = pixels[offset::4]
                rows.append(row)
            return rows
        finally:
            self.x11.XDestroyImage(image_pointer)


def write_png(path, rows):
    """A plain RGB PNG, for looking at what the window showed when a check failed."""
    height, width = len(rows), len(rows[0]) // 3

    def chunk(kind, body):
        checksum = struct.pack(">I", zlib.crc32(kind + body))
        return struct.pack(">I", len(body)) + kind + body + checksum

    raw = b"".join(b"\0" + bytes(row) for row in rows)
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n")
        file.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        file.write(chunk(b"IDAT", zlib.compress(raw)))
        file.write(chunk(b"IEND", b""))


def require_tools():
    missing = [
        tool for tool in ("Xvfb", "xdotool", "xset", "xwininfo") if shutil.which(tool) is None
    ]
    if missing:
        raise Failure(
            f"missing {', '.join(missing)}: install xvfb, xdotool, x11-xserver-utils and x11-utils "
            "(./project.sh test installs them)"
        )
    for library, package in (("libX11.so.6", "libx11-6"), ("libXtst.so.6", "libxtst6")):
        try:
            ctypes.CDLL(library)
        except OSError as error:
            raise Failure(f"cannot load {library} (package {package}): {error}")


def start_process_group(arguments, **options):
    return subprocess.Popen(arguments, start_new_session=True, **options)


def end_process_group(process, name):
    """Ends the process and everything it started; returns its exit status."""
    if process is None or process.poll() is not None:
        return None if process is None else process.returncode
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            break
        try:
            return process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            continue
    print(f"warning: {name} (pid {process.pid}) did not end", file=sys.stderr)
    return None


# The steps of a session: what is sent, and the same keys as replay script lines.
def typed(text):
    return ("type", text, [text])


def enter():
    return ("key", "Return", ["<Enter>"])


def keypad(keysym, script_name):
    return ("keypad", keysym, [script_name])


def num_lock(on):
    return ("num_lock", on, ["<NumLockOn>" if on else "<NumLockOff>"])


def xdotool_keypad(name):
    return ("xdotool_keypad", name, ["<NumLockOn>", "<" + name.replace("_", "") + ">"])


class Session:
    def __init__(self, lumepath, replay, work_dir):
        self.lumepath = lumepath
        self.replay = replay
        self.work_dir = work_dir
        self.server = None
        self.program = None
        self.connection = None
        self.display_name = None
        self.window = None
        self.geometry = None
        self.script = []  # the key script equivalent of every step so far
        self.last_key_time = time.monotonic()
        self.screen_size = "1024x768x24"
        self.folder = os.path.join(work_dir, "session")
        self.pristine = os.path.join(work_dir, "pristine")

    # --- the X server and the program ---------------------------------------

    def start_server(self):
        # Xvfb picks a free display number itself and writes it to the pipe once
        # it accepts connections, so two test runs never race for one number.
        read_end, write_end = os.pipe()
        log = open(os.path.join(self.work_dir, "xvfb.log"), "wb")
        self.server = start_process_group(
            [
                "Xvfb",
                "-displayfd",
                str(write_end),
                "-screen",
                "0",
                self.screen_size,
                "-nolisten",
                "tcp",
            ],
            pass_fds=(write_end,),
            stdout=log,
            stderr=log,
        )
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + START_TIMEOUT_S
        while not number.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or self.server.poll() is not None:
                raise Failure("Xvfb did not start; see xvfb.log in " + self.work_dir)
            ready, _, _ = select.select([read_end], [], [], remaining)
            if ready:
                piece = os.read(read_end, 16)
                if not piece:
                    raise Failure("Xvfb ended before naming its display")
                number += piece
        os.close(read_end)
        self.display_name = ":" + number.decode().strip()
        while True:
            try:
                self.connection = XConnection(self.display_name)
                break
            except Failure:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.1)

    def environment(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display_name
        env["SDL_AUDIODRIVER"] = "dummy"
        for name in ("SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        # Known leaks inside X11 and GL under SDL, for the sanitizer build.
        suppressions = os.path.join(SOURCE_ROOT, "tests", "window", "lsan.supp")
        env.setdefault("LSAN_OPTIONS", "suppressions=" + suppressions)
        # Mesa's GL driver is unloaded before LeakSanitizer reports, so its
        # leaks have no module name that a suppression could match. The real
        # program's own code is leak-checked by the headless tests; here, in
        # the sanitizer build, only address and undefined-behaviour errors count.
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        return env

    def tool(self, *arguments):
        result = subprocess.run(
            arguments, env=self.environment(), capture_output=True, text=True, timeout=30
        )
        if result.returncode != 0:
            raise Failure(f"{' '.join(arguments)} failed: {result.stderr.strip()}")
        return result.stdout

    def start_program(self):
        log = open(os.path.join(self.work_dir, "lumepath.log"), "wb")
        self.program = start_process_group(
            [self.lumepath],
            cwd=self.folder,
            env=self.environment(),
            stdin=subprocess.DEVNULL,
            stdout=log,
            stderr=log,
        )
        deadline = time.monotonic() + START_TIMEOUT_S
        while True:
            if self.program.poll() is not None:
                raise Failure(
                    f"lumepath ended at once with status {self.program.returncode}; "
                    "see lumepath.log"
                )
            found = subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", "^LUMEPATH$"],
                env=self.environment(),
                capture_output=True,
                text=True,
                timeout=30,
            )
            windows = found.stdout.split()
            if windows:
                break
            if time.monotonic() > deadline:
                raise Failure("no visible window named LUMEPATH appeared")
            time.sleep(0.1)
        if len(windows) != 1:
            raise Failure(f"{len(windows)} windows named LUMEPATH: {windows}")
        self.window = windows[0]
        self.last_key_time = time.monotonic()
        self.tool("xdotool", "windowfocus", "--sync", self.window)
        focused = self.tool("xdotool", "getwindowfocus").strip()
        if focused != self.window:
            raise Failure(f"focus is on window {focused}, not on LUMEPATH's {self.window}")
        x, y, width, height = self.window_geometry()
        factor = width // WIDTH_PX
        if factor < 1 or width != factor * WIDTH_PX or height != factor * HEIGHT_PX:
            raise Failure(f"the window is {width} x {height}, not a whole multiple of 640 x 480")
        self.geometry = (x, y, width, height, factor)
        print(f"window {self.window}: {width} x {height} at ({x}, {y}), factor {factor}")

    def window_geometry(self):
        """The window's inside on the screen: x, y, width, height. xwininfo
        gives the absolute place also when a window manager has put a frame
        around the window."""
        info = self.tool("xwininfo", "-id", self.window)
        values = {}
        for line in info.splitlines():
            name, _, value = line.strip().partition(":")
            values[name] = value.strip()
        return (
            int(values["Absolute upper-left X"]),
            int(values["Absolute upper-left Y"]),
            int(values["Width"]),
            int(values["Height"]),
        )

    # --- keys -----------------------------------------------------------------

    def num_lock_on(self):
        match = re.search(r"Num Lock:\s+(on|off)", self.tool("xset", "q"))
        if not match:
            raise Failure("xset q does not say whether Num Lock is on")
        return match.group(1) == "on"

    def set_num_lock(self, on):
        if self.num_lock_on() != on:
            self.tool("xdotool", "key", "Num_Lock")
        if self.num_lock_on() != on:
            raise Failure(f"Num Lock did not go {'on' if on else 'off'}")

    def perform(self, action):
        kind, argument, _ = action
        if kind == "type":
            # Characters of the main keyboard, each one key press through XTEST.
            self.tool("xdotool", "type", "--delay", "20", argument)
        elif kind == "key":
            self.tool("xdotool", "key", argument)
        elif kind == "keypad":
            self.connection.press_physical_key(argument)
        elif kind == "num_lock":
            self.set_num_lock(argument)
        elif kind == "xdotool_keypad":
            # xdotool presses Num_Lock around a keypad digit by itself: from Num
            # Lock off that turns it on for the key and leaves it on. From Num
            # Lock on it would turn it off on the release, after SDL has already
            # counted the press as switching it off, so the key would come as
            # a cursor key; a real keyboard never sends that sequence.
            self.set_num_lock(False)
            self.tool("xdotool", "key", argument)
            if not self.num_lock_on():
                raise Failure(f"Num Lock is off after xdotool key {argument}")
        self.last_key_time = time.monotonic()

    # --- pictures -------------------------------------------------------------

    def replay_picture(self, checkpoint, folder=None):
        """What lumepath-replay shows after the keys typed so far: (rows, text rows, folder)."""
        if folder is None:
            folder = os.path.join(self.work_dir, "replay-" + checkpoint)
            shutil.copytree(self.pristine, folder)
        prefix = os.path.join(self.work_dir, "expected-" + checkpoint)
        with open(prefix + ".keys", "w", encoding="utf-8") as file:
            file.write("".join(line + "\n" for line in self.script))
        run = subprocess.run(
            [self.replay, folder, prefix + ".keys", prefix],
            capture_output=True,
            text=True,
            timeout=60,
        )
        if run.returncode != 0:
            raise Failure(
                f"lumepath-replay failed on checkpoint {checkpoint}: " f"{run.stderr.strip()}"
            )
        with open(prefix + ".txt", encoding="utf-8") as file:
            text_rows = file.read().split("\n")
        return read_png_rgb(prefix + ".png"), text_rows, folder

    def window_picture(self):
        """The window's picture brought back to 640 x 480 by taking every
        factor-th pixel, and whether every factor x factor block was one colour
        (as whole-multiple nearest-neighbour scaling gives); None if no grab."""
        x, y, width, height, factor = self.geometry
        rows = self.connection.grab_rgb(x, y, width, height)
        if rows is None or factor == 1:
            return rows, True
        picture = []
        whole_blocks = True
        for line in range(HEIGHT_PX):
            block_rows = rows[line * factor : (line + 1) * factor]
            first = block_rows[0]
            sampled = bytearray(3 * WIDTH_PX)
            for channel in range(3):
                sampled[channel::3] = first[channel :: 3 * factor]
            widened = bytearray(len(first))
            for step in range(factor):
                for channel in range(3):
                    widened[3 * step + channel :: 3 * factor] = sampled[channel::3]
            if any(block_row != widened for block_row in block_rows):
                whole_blocks = False
            picture.append(sampled)
        return picture, whole_blocks

    def step(self, checkpoint, actions, folder=None, mask_free_bytes=False):
        """Sends the actions' keys, then waits until the window shows what the
        replay draws for the whole key script so far; the replay runs first, so
        the wait measures the window alone. Returns the replay's folder.
        Every checkpoint's window picture is kept in OUTPUT_DIR for looking at."""
        for _, _, script_lines in actions:
            self.script += script_lines
        expected, text_rows, replay_folder = self.replay_picture(checkpoint, folder)
        for action in actions:
            self.perform(action)
        masked = [
            index
            for index, row in enumerate(text_rows)
            if mask_free_bytes and FREE_BYTES_ROW.match(row)
        ]

        def masked_copy(picture):
            picture = [bytearray(row) for row in picture]
            for row in masked:
                for line in range(row * CELL_HEIGHT_PX, (row + 1) * CELL_HEIGHT_PX):
                    picture[line] = bytearray(3 * WIDTH_PX)
            return picture

        expected = masked_copy(expected)
        os.makedirs(OUTPUT_DIR, exist_ok=True)
        started = time.monotonic()
        actual, whole_blocks = None, True
        while time.monotonic() - started < PICTURE_TIMEOUT_S:
            actual, whole_blocks = self.window_picture()
            if actual is not None and whole_blocks and masked_copy(actual) == expected:
                waited = time.monotonic() - self.last_key_time
                print(
                    f"checkpoint {checkpoint}: the window shows the replay's picture "
                    f"{waited:.2f} s after the last key (or after it appeared)"
                )
                write_png(os.path.join(OUTPUT_DIR, checkpoint + "-window.png"), actual)
                return replay_folder
            if self.program.poll() is not None:
                raise Failure(
                    f"lumepath ended with status {self.program.returncode} "
                    f"before checkpoint {checkpoint}"
                )
            time.sleep(0.05)
        write_png(os.path.join(OUTPUT_DIR, checkpoint + "-expected.png"), expected)
        if actual is not None:
            write_png(os.path.join(OUTPUT_DIR, checkpoint + "-window.png"), actual)
            actual = masked_copy(actual)
            differing = [
                (x, y)
                for y in range(HEIGHT_PX)
                for x in range(WIDTH_PX)
                if actual[y][3 * x : 3 * x + 3] != expected[y][3 * x : 3 * x + 3]
            ]
            xs = [x for x, _ in differing]
            ys = [y for _, y in differing]
            if differing:
                detail = (
                    f"{len(differing)} pixels differ, within x {min(xs)}-{max(xs)}, "
                    f"y {min(ys)}-{max(ys)}"
                )
            else:
                detail = "the pixels agree, but the window's picture is not scaled by whole blocks"
        else:
            detail = "no screenshot could be taken"
        raise Failure(
            f"checkpoint {checkpoint}: after {PICTURE_TIMEOUT_S} s the window does not "
            f"show the replay's picture ({detail}); pictures in {OUTPUT_DIR}"
        )

    # --- the session ------------------------------------------------------------

    def run(self):
        os.makedirs(self.folder)
        for name in ("PRISM.DAT", "MIRROR.DAT"):
            shutil.copy(os.path.join(SOURCE_ROOT, "examples", name), self.folder)
        shutil.copytree(self.folder, self.pristine)

        self.start_server()
        # The file list shows the folder's path and its entries in the order the
        # folder yields them, so its reference is drawn in the very same folder
        # (the replay writes nothing there); only the free-space figure may move.
        self.start_program()
        self.step("file-list", [], folder=self.folder, mask_free_bytes=True)

        # The file name, mistyped and put right through a keypad key: with Num
        # Lock off, keypad 4 is Left in the line input, and the T overwrites the X.
        self.step(
            "loaded",
            [typed("PRISM.DAX"), num_lock(False), keypad(XK_KP_4, "<KP4>"), typed("T"), enter()],
        )

        # Keypad 2 with Num Lock off is a cursor key, which the main screen ignores;
        # with Num Lock on the keypad selects rows, scales the diameter and steps
        # the prism: down to the diameter, x 1.1, up to the prism, next prism, down.
        self.step(
            "keypad",
            [
                keypad(XK_KP_2, "<KP2>"),
                num_lock(True),
                keypad(XK_KP_2, "<KP2>"),
                keypad(XK_KP_6, "<KP6>"),
                keypad(XK_KP_8, "<KP8>"),
                xdotool_keypad("KP_6"),
                xdotool_keypad("KP_2"),
            ],
        )

        # The main keyboard: diameter 66 + 10 - 1 + 0.1, focal length (row 3)
        # 350 - 100 then x 0.9, field stop (row 4) down and up to its 50.8 limit,
        # back to row 3, and the ray toggle.
        self.step("edited", [typed("'[=2,42;]-6.8R")])

        replay_folder = self.step(
            "saved", [typed("s"), typed("n"), enter(), typed(SAVED_NAME), enter()]
        )
        with open(os.path.join(self.folder, SAVED_NAME), "rb") as file:
            saved = file.read()
        with open(os.path.join(replay_folder, SAVED_NAME), "rb") as file:
            replayed = file.read()
        if saved != SAVED_BYTES:
            raise Failure(f"{SAVED_NAME} holds {saved!r}, expected {SAVED_BYTES!r}")
        if replayed != saved:
            raise Failure(f"the replay saved {replayed!r}, the window {saved!r}")
        print(f"{SAVED_NAME}: the expected {len(saved)} bytes")

        self.step("loaded-again", [typed("l"), typed("y"), enter(), typed("MIRROR.DAT"), enter()])
        self.step("quit-declined", [typed("q"), typed("n"), enter()])

        for action in (typed("q"), typed("y"), enter()):
            self.perform(action)
        try:
            status = self.program.wait(timeout=START_TIMEOUT_S)
        except subprocess.TimeoutExpired:
            raise Failure("lumepath did not end after the confirmed Quit")
        if status != 0:
            raise Failure(f"lumepath ended with status {status}, expected 0")
        print("lumepath ended with status 0 after the confirmed Quit")

    def clean_up(self):
        if self.connection:
            self.connection.close()
        end_process_group(self.program, "lumepath")
        end_process_group(self.server, "Xvfb")


def main():
    if len(sys.argv) != 3:
        print(
            "usage: real_window_test.py LUMEPATH-EXECUTABLE LUMEPATH-REPLAY-EXECUTABLE",
            file=sys.stderr,
        )
        return 2
    lumepath, replay = (os.path.abspath(argument) for argument in sys.argv[1:])
    work_dir = tempfile.mkdtemp(prefix="lumepath-x11-")
    session = Session(lumepath, replay, work_dir)
    try:
        require_tools()
        session.run()
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        print(f"(logs and pictures kept in {work_dir})", file=sys.stderr)
        return 1
    finally:
        session.clean_up()
    shutil.rmtree(work_dir, ignore_errors=True)
    print("real window session passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
