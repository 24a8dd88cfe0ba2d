#!/usr/bin/env python3
"""Measures LUMEPATH's window against minimal SDL2 programs under Xvfb.

    window_figures.py LUMEPATH REFERENCE [OLD-LUMEPATH]

Called by window_figures.sh, which builds REFERENCE from window_reference.c.
Prints, at 1x and at 2x, for each program, the processor time per key (keys a
person types, and 100 keys sent at once), the time from start to the first
frame on the screen, the resident memory, and at 1x the wake-ups per second
while it waits and the time from SIGTERM during the wait to its end, each with
its ratio to the floor (REFERENCE's floor mode): the least work that presents
the indexed picture on every key with SDL's software renderer. At 2x the
reference's presenting paths come too.
"""

import ctypes
import glob
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
TYPED_KEYS = 200
TYPED_DELAY_MS = 40
BURST_KEYS = 100
IDLE_SECONDS = float(os.environ.get("IDLE_SECONDS", "20"))
STARTS = 15


class Server:
    """An Xvfb without a window manager, and a connection for grabbing pixels."""

    def __init__(self, width, height):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            [
                "Xvfb",
                "-displayfd",
                str(write_end),
                "-screen",
                "0",
                f"{width}x{height}x24",
                "-nolisten",
                "tcp",
            ],
            pass_fds=(write_end,),
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            start_new_session=True,
        )
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            select.select([read_end], [], [], 10)
            number += os.read(read_end, 16)
        os.close(read_end)
        self.name = ":" + number.decode().strip()
        self.width, self.height = width, height
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.c_void_p
        self.x11.XGetImage.argtypes = [
            ctypes.c_void_p,
            ctypes.c_ulong,
            ctypes.c_int,
            ctypes.c_int,
            ctypes.c_uint,
            ctypes.c_uint,
            ctypes.c_ulong,
            ctypes.c_int,
        ]
        self.x11.XDestroyImage = None
        for _ in range(100):
            self.display = self.x11.XOpenDisplay(self.name.encode())
            if self.display:
                break
            time.sleep(0.05)
        self.root = self.x11.XDefaultRootWindow(self.display)

    def lit(self, x, y, width, height):
        """True when any pixel of the rectangle is not black."""
        image = self.x11.XGetImage(
            self.display, self.root, x, y, width, height, 0xFFFFFFFFFFFFFFFF, 2
        )
        if not image:
            return False
        # XImage: width, height, xoffset, format, data pointer, ..., bytes_per_line at 44.
        data = ctypes.cast(
            ctypes.c_void_p.from_address(image + 16).value, ctypes.POINTER(ctypes.c_ubyte)
        )
        bytes_per_line = ctypes.c_int.from_address(image + 44).value
        raw = ctypes.string_at(data, bytes_per_line * height)
        destroy = ctypes.c_void_p.from_address(image + 96 + 0).value  # f.destroy_image
        ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)(destroy)(image)
        return raw.strip(b"\0") != b""

    def environment(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        for name in ("SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        return env

    def close(self):
        self.process.kill()
        self.process.wait()


def cpu_seconds(pid):
    """Processor time of all the process's threads, to the nanosecond: clock
    ticks would round a key's fraction of a millisecond away."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as file:
                total += int(file.read().split()[0])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total / 1e9


def context_switches(pid):
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(path) as file:
                for line in file:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as file:
        for line in file:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def settle(pid, quiet_s=0.5, limit_s=20):
    """Waits until the process has used no processor time for quiet_s."""
    start = time.monotonic()
    last = cpu_seconds(pid)
    last_change = time.monotonic()
    while time.monotonic() - start < limit_s:
        time.sleep(0.05)
        now = cpu_seconds(pid)
        if now - last > 0.0005:
            last, last_change = now, time.monotonic()
        elif time.monotonic() - last_change >= quiet_s:
            return


class Program:
    def __init__(self, label, command, server, scale, folder, extra_env=None, lumepath=False):
        self.label, self.command, self.server, self.scale = label, command, server, scale
        self.folder, self.extra_env, self.lumepath = folder, extra_env or {}, lumepath

    def start(self):
        env = self.server.environment()
        env.update(self.extra_env)
        began = time.monotonic()
        process = subprocess.Popen(
            self.command,
            cwd=self.folder,
            env=env,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            start_new_session=True,
        )
        width, height = 640 * self.scale, 480 * self.scale
        x = (self.server.width - width) // 2
        y = (self.server.height - height) // 2
        while not self.server.lit(x, y, width, 16 * self.scale):
            if process.poll() is not None or time.monotonic() - began > 30:
                raise RuntimeError(f"{self.label}: no first frame")
            time.sleep(0.001)
        return process, time.monotonic() - began

    def stop(self, process):
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    def xdotool(self, *arguments):
        subprocess.run(
            ["xdotool", *arguments],
            env=self.server.environment(),
            check=True,
            stdout=subprocess.DEVNULL,
        )

    def measure(self, idle=True):
        process, _ = self.start()
        pid = process.pid
        figures = {}
        window = subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--name", "^(LUMEPATH|REFERENCE)$"],
            env=self.server.environment(),
            capture_output=True,
            text=True,
        ).stdout.split()[0]
        self.xdotool("windowfocus", "--sync", window)
        if idle:
            settle(pid)
            figures["prompt_wakeups"] = self.wakeups(pid)
        if self.lumepath:
            self.xdotool("type", "--delay", "20", "PRISM.DAT")
            self.xdotool("key", "Return")
        settle(pid)
        before = cpu_seconds(pid)
        self.xdotool("key", "--delay", str(TYPED_DELAY_MS), *(["r"] * TYPED_KEYS))
        settle(pid)
        figures["typed_key_ms"] = 1000 * (cpu_seconds(pid) - before) / TYPED_KEYS
        before = cpu_seconds(pid)
        self.xdotool("key", "--delay", "0", *(["r"] * BURST_KEYS))
        settle(pid)
        figures["burst_key_ms"] = 1000 * (cpu_seconds(pid) - before) / BURST_KEYS
        figures["rss_mb"] = resident_kb(pid) / 1024
        if idle:
            figures["main_wakeups"] = self.wakeups(pid)
            settle(pid)
            # An ending signal has to wake the idle wait: the time to the
            # end of the process, its closing down included.
            began = time.monotonic()
            process.terminate()
            try:
                process.wait(timeout=5)
                figures["signal_exit_ms"] = 1000 * (time.monotonic() - began)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        else:
            self.stop(process)
        return figures

    def wakeups(self, pid):
        before = context_switches(pid)
        time.sleep(IDLE_SECONDS)
        return (context_switches(pid) - before) / IDLE_SECONDS


def startup_medians(programs):
    """The median start-up of each program, the starts taken in turns, one of
    each program a round, so that a spell of load elsewhere on the machine
    falls on all of them alike rather than on one."""
    seconds = {label: [] for label, _ in programs}
    for _ in range(STARTS):
        for label, program in programs:
            process, taken = program.start()
            seconds[label].append(taken)
            program.stop(process)
    return {label: 1000 * statistics.median(taken) for label, taken in seconds.items()}


ROWS = [
    ("typed_key_ms", "CPU per key, keys typed one by one", "ms"),
    ("burst_key_ms", f"CPU per key, {BURST_KEYS} keys at once", "ms"),
    ("startup_ms", f"start to first frame (median of {STARTS} in turns)", "ms"),
    ("rss_mb", "resident memory", "MB"),
    ("prompt_wakeups", f"wake-ups/s waiting at the prompt ({IDLE_SECONDS:.0f} s)", "/s"),
    ("main_wakeups", f"wake-ups/s waiting on the main screen ({IDLE_SECONDS:.0f} s)", "/s"),
    ("signal_exit_ms", "SIGTERM while waiting to the end of the process", "ms"),
]


def print_table(columns, reference):
    header = f"{'':52}" + "".join(f"{label:>22}" for label, _ in columns)
    print(header)
    for key, title, unit in ROWS:
        if all(figures.get(key) is None for _, figures in columns):
            continue
        line = f"{title + ' [' + unit + ']':52}"
        for _, figures in columns:
            value = figures.get(key)
            if value is None:
                line += f"{'-':>22}"
                continue
            base = reference.get(key)
            ratio = f" ({value / base:.2f}x)" if base else " (ref 0)" if base == 0 else ""
            line += f"{value:>12.2f}{ratio:>10}"
        print(line)


def main():
    lumepath, reference = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    old = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
    folder = tempfile.mkdtemp(prefix="lumepath-figures-")
    for name in ("PRISM.DAT", "MIRROR.DAT"):
        shutil.copy(os.path.join(ROOT, "examples", name), folder)
    try:
        for scale, size in ((1, (1024, 768)), (2, (1400, 1000))):
            idle = scale == 1
            print(
                f"{'' if idle else chr(10)}== at {scale}x (Xvfb {size[0]}x{size[1]}, no window "
                "manager), each figure with its ratio to the floor; the reference's picture "
                "modes scale a 640 x 480 picture; LUMEPATH opengl has SDL_RENDER_DRIVER forced"
            )
            server = Server(*size)
            try:
                programs = [
                    (
                        "floor",
                        Program("floor", [reference, "floor", str(scale)], server, scale, folder),
                    ),
                    (
                        "reference",
                        Program(
                            "reference", [reference, "colour", str(scale)], server, scale, folder
                        ),
                    ),
                ]
                if not idle:
                    for path in ("opengl", "software", "surface"):
                        programs.append(
                            (
                                f"ref picture {path}",
                                Program(
                                    path,
                                    [reference, "picture-" + path, str(scale)],
                                    server,
                                    scale,
                                    folder,
                                ),
                            )
                        )
                if old:
                    programs.append(
                        (
                            "LUMEPATH before",
                            Program("old", [old], server, scale, folder, lumepath=True),
                        )
                    )
                programs.append(
                    (
                        "LUMEPATH now",
                        Program("new", [lumepath], server, scale, folder, lumepath=True),
                    )
                )
                if not idle:
                    programs.append(
                        (
                            "LUMEPATH opengl",
                            Program(
                                "opengl",
                                [lumepath],
                                server,
                                scale,
                                folder,
                                extra_env={"SDL_RENDER_DRIVER": "opengl"},
                                lumepath=True,
                            ),
                        )
                    )
                startups = startup_medians(programs)
                columns = []
                for label, program in programs:
                    figures = program.measure(idle=idle)
                    figures["startup_ms"] = startups[label]
                    columns.append((label, figures))
                print_table(columns, columns[0][1])
            finally:
                server.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
