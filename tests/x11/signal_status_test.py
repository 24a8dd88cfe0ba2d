#!/usr/bin/env python3
"""A signal ends LUMEPATH with status 128 + its number, never with 0.

    signal_status_test.py LUMEPATH-EXECUTABLE

First, with SDL's dummy video driver (named, so no display is needed): the
program is started in a folder of designs, and once it has taken over the
four ending signals (as /proc/PID/status shows) it is sent one; it must end
with status 129, 130, 131 or 143 (SIGHUP 1, SIGINT 2, SIGQUIT 3, SIGTERM 15).

Then in Xvfb, with keys typed as a keyboard would: a design is loaded and
saved under the name of a FIFO whose pipe the test has filled, so the save
stands still in its write. SIGTERM sent then must not end the program before
the save is done: once the test drains the pipe, the whole design comes out
of it and the program ends with 143. Last, Ctrl+C typed at the file-name
prompt is the program's own ending and gives status 0.

Needs what real_window_test.py needs (Xvfb, xdotool, x11-utils, ...).
"""

import errno
import fcntl
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from real_window_test import (  # noqa: E402
    Failure,
    Session,
    end_process_group,
    enter,
    require_tools,
    typed,
)

LIMIT_S = 10
# The statuses worked out from Linux's signal numbers, not from the signal module.
EXPECTED_STATUS = {"SIGHUP": 128 + 1, "SIGINT": 128 + 2, "SIGQUIT": 128 + 3, "SIGTERM": 128 + 15}
ENDING_SIGNALS = (signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGTERM)
FIFO_NAME = "SLOW.DAT"
# What saving the unchanged prism example writes.
with open(os.path.join(SOURCE_ROOT, "examples", "PRISM.DAT"), "rb") as example:
    PRISM_BYTES = example.read()


def caught_signals(pid):
    """The signals the process has handlers for, from /proc/PID/status."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("SigCgt:"):
                    mask = int(line.split()[1], 16)
                    return {number for number in range(1, 65) if mask & (1 << (number - 1))}
    except FileNotFoundError:
        pass
    return set()


def wait_until(condition, what, process):
    deadline = time.monotonic() + LIMIT_S
    while not condition():
        if process.poll() is not None:
            raise Failure(f"lumepath ended with status {process.returncode} before {what}")
        if time.monotonic() > deadline:
            raise Failure(f"no {what} after {LIMIT_S} s")
        time.sleep(0.02)


def wait_for_status(process, after):
    try:
        return process.wait(timeout=LIMIT_S)
    except subprocess.TimeoutExpired:
        raise Failure(f"lumepath still runs {LIMIT_S} s after {after}")


def signals_without_display(lumepath, work_dir):
    failures = []
    env = dict(
        os.environ, SDL_VIDEODRIVER="dummy", SDL_RENDER_DRIVER="software", SDL_AUDIODRIVER="dummy"
    )
    env.setdefault(
        "LSAN_OPTIONS", "suppressions=" + os.path.join(SOURCE_ROOT, "tests", "window", "lsan.supp")
    )
    for ending in ENDING_SIGNALS:
        folder = os.path.join(work_dir, "dummy-" + ending.name)
        os.makedirs(folder)
        shutil.copy(os.path.join(SOURCE_ROOT, "examples", "PRISM.DAT"), folder)
        program = subprocess.Popen(
            [lumepath],
            cwd=folder,
            env=env,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            start_new_session=True,
        )
        try:
            wait_until(
                lambda: {int(s) for s in ENDING_SIGNALS} <= caught_signals(program.pid),
                "handlers for the ending signals",
                program,
            )
            program.send_signal(ending)
            status = wait_for_status(program, ending.name)
        except Failure as failure:
            failures.append(f"{ending.name}: {failure}")
            continue
        finally:
            if program.poll() is None:
                os.killpg(program.pid, signal.SIGKILL)
                program.wait()
        print(f"{ending.name}: status {status}")
        if status != EXPECTED_STATUS[ending.name]:
            failures.append(
                f"{ending.name}: status {status}, expected " f"{EXPECTED_STATUS[ending.name]}"
            )
    return failures


def blocked_in_pipe_write(pid):
    try:
        with open(f"/proc/{pid}/wchan") as wchan:
            # pipe_write, or anon_pipe_write in newer kernels
            return wchan.read().strip().endswith("pipe_write")
    except FileNotFoundError:
        return False


def signal_during_a_save(session):
    fifo = os.path.join(session.folder, FIFO_NAME)
    os.mkfifo(fifo)
    # The test's own reader lets the save open the FIFO; its own writer fills
    # the pipe, so the save's write has to wait for the test to read.
    reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    filler = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
    filled = 0
    try:
        while True:
            filled += os.write(filler, b"f" * 4096)
    except BlockingIOError:
        pass
    os.close(filler)

    session.start_program()
    program = session.program
    for action in (
        typed("PRISM.DAT"),
        enter(),
        typed("s"),
        typed("n"),
        enter(),
        typed(FIFO_NAME),
        enter(),
    ):
        session.perform(action)
    wait_until(lambda: blocked_in_pipe_write(program.pid), "save waiting in its write", program)
    program.send_signal(signal.SIGTERM)
    time.sleep(0.5)
    if program.poll() is not None:
        raise Failure(f"SIGTERM ended the save half-way (status {program.returncode})")

    received = b""
    fcntl.fcntl(reader, fcntl.F_SETFL, fcntl.fcntl(reader, fcntl.F_GETFL) & ~os.O_NONBLOCK)
    while program.poll() is None or len(received) < filled + len(PRISM_BYTES):
        try:
            piece = os.read(reader, 65536)
        except OSError as error:
            if error.errno != errno.EINTR:
                raise
            continue
        if not piece:
            break
        received += piece
    os.close(reader)
    status = wait_for_status(program, "SIGTERM and the save")
    print(
        f"SIGTERM during a save: status {status}, {len(received) - filled} bytes after the "
        f"{filled} that filled the pipe"
    )
    if received[filled:] != PRISM_BYTES:
        raise Failure(
            f"the FIFO got {received[filled:]!r} after the filling, expected the "
            f"whole design {PRISM_BYTES!r}"
        )
    if status != EXPECTED_STATUS["SIGTERM"]:
        raise Failure(
            f"status {status} after SIGTERM during a save, expected "
            f"{EXPECTED_STATUS['SIGTERM']}"
        )


def ctrl_c_at_the_prompt(session):
    session.start_program()
    session.tool("xdotool", "key", "ctrl+c")
    status = wait_for_status(session.program, "Ctrl+C at the file-name prompt")
    print(f"Ctrl+C at the file-name prompt: status {status}")
    if status != 0:
        raise Failure(f"status {status} after Ctrl+C at the prompt, expected 0")


def main():
    if len(sys.argv) != 2:
        print("usage: signal_status_test.py LUMEPATH-EXECUTABLE", file=sys.stderr)
        return 2
    lumepath = os.path.abspath(sys.argv[1])
    work_dir = tempfile.mkdtemp(prefix="lumepath-signals-")
    session = Session(lumepath, None, work_dir)
    try:
        failures = signals_without_display(lumepath, work_dir)
        require_tools()
        os.makedirs(session.folder)
        shutil.copy(os.path.join(SOURCE_ROOT, "examples", "PRISM.DAT"), session.folder)
        session.start_server()
        for check in (signal_during_a_save, ctrl_c_at_the_prompt):
            try:
                check(session)
            except Failure as failure:
                failures.append(f"{check.__name__}: {failure}")
            finally:
                end_process_group(session.program, "lumepath")
                session.program = None
    except Failure as failure:
        failures.append(str(failure))
    finally:
        session.clean_up()
    for failure in failures:
        print(f"FAILED: {failure}", file=sys.stderr)
    if failures:
        print(f"(logs kept in {work_dir})", file=sys.stderr)
        return 1
    shutil.rmtree(work_dir, ignore_errors=True)
    print("signal statuses passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
