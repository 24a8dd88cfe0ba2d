#!/usr/bin/env python3
"""A signal ends LUMEPATH with status 128 + its number, never with 0.

    signal_status_test.py LUMEPATH-EXECUTABLE

First, with SDL's dummy video driver (named, so no display is needed): the
program is started in a folder of designs, and once it has taken over the
four ending signals (as /proc/PID/status shows) it is sent one; it must end
with status 129, 130, 131 or 143 (SIGHUP 1, SIGINT 2, SIGQUIT 3, SIGTERM 15).

Then in Xvfb, with keys typed as a keyboard would, saves and loads that once
hung or killed the program, each followed by what shows that the program
went on (a save under a new name and SIGTERM, which must end it with 143, or
a Quit):

- a save under the name of a FIFO whose reader has stopped (the test fills
  its pipe) is refused before the FIFO is opened for writing, and another
  name is asked for;
- a save under a file-size limit of 0 (`prlimit --fsize=0:unlimited` on the
  running program) fails with EFBIG instead of a kill by SIGXFSZ, the design
  file stays as it was, and another name is asked for (declined with E, then
  a confirmed Quit gives status 0);
- a design file of a petabyte (a design with LF line ends, then a hole;
  smaller where the file system cannot hold that) typed at the file-name
  prompt is refused at once, and the next name is read.

Last, Ctrl+C typed at the file-name prompt is the program's own ending and
gives status 0.

Needs what real_window_test.py needs (Xvfb, xdotool, x11-utils, ...) and
prlimit (util-linux).
"""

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

sys.path.insert(0, os.path.join(os.path.dirname(HERE), "support"))
from sparse_design import write_sparse_design  # noqa: E402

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


def read_bytes(path):
    try:
        with open(path, "rb") as saved:
            return saved.read()
    except FileNotFoundError:
        return None


def saved_under_a_new_name(session, name):
    """Types name at the question for another name and waits until the
    design is saved under it: the program has gone on."""
    for action in (typed(name), enter()):
        session.perform(action)
    path = os.path.join(session.folder, name)
    wait_until(lambda: read_bytes(path) == PRISM_BYTES, f"{name} saved whole", session.program)


def ends_with_sigterm(session, after):
    session.program.send_signal(signal.SIGTERM)
    status = wait_for_status(session.program, f"SIGTERM {after}")
    print(f"SIGTERM {after}: status {status}")
    if status != EXPECTED_STATUS["SIGTERM"]:
        raise Failure(
            f"status {status} after SIGTERM {after}, expected " f"{EXPECTED_STATUS['SIGTERM']}"
        )


def save_to_a_stopped_fifo(session):
    fifo = os.path.join(session.folder, FIFO_NAME)
    os.mkfifo(fifo)
    # The test's own reader, which never reads, and its own writer, which
    # fills the pipe: a save that wrote to the FIFO would wait for good.
    reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    filler = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
    filled = 0
    try:
        while True:
            filled += os.write(filler, b"f" * 4096)
    except BlockingIOError:
        pass
    os.close(filler)
    try:
        session.start_program()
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
        try:
            saved_under_a_new_name(session, "AFTER-FIFO.DAT")
        except Failure:
            if blocked_in_pipe_write(session.program.pid):
                raise Failure("the save stands still in its write to the FIFO")
            raise
        received = b""
        try:
            while True:
                piece = os.read(reader, 65536)
                if not piece:
                    break
                received += piece
        except BlockingIOError:
            pass
        if len(received) != filled:
            raise Failure(f"the FIFO got {len(received) - filled} bytes of a save")
        ends_with_sigterm(session, "after a save to a FIFO was refused")
    finally:
        os.close(reader)
        os.unlink(fifo)


def save_under_a_size_limit(session):
    session.start_program()
    for action in (typed("PRISM.DAT"), enter()):
        session.perform(action)
    # The soft limit only; the program keeps it to its end.
    session.tool("prlimit", "--pid", str(session.program.pid), "--fsize=0:unlimited")
    # The overwrite fails and another name is asked for, which E declines;
    # only then does the Quit question come, and its yes gives status 0. A
    # kill by SIGXFSZ gives 153, and a failure that went to the file-name
    # prompt would take E and Q as file names and never quit.
    for action in (
        typed("s"),
        typed("o"),
        enter(),
        typed("E"),
        enter(),
        typed("q"),
        typed("y"),
        enter(),
    ):
        session.perform(action)
    status = wait_for_status(session.program, "a save under a size limit, E and a quit")
    print(f"a save under a size limit, E and a quit: status {status}")
    if status != 0:
        raise Failure(f"status {status} after a save under a size limit, expected 0 from Quit")
    if read_bytes(os.path.join(session.folder, "PRISM.DAT")) != PRISM_BYTES:
        raise Failure("PRISM.DAT changed in the save that failed")


def petabyte_design_at_the_prompt(session):
    big = os.path.join(session.folder, "BIG.DAT")
    size = write_sparse_design(big)
    print(f"BIG.DAT of {size} bytes")
    try:
        session.start_program()
        for action in (
            typed("BIG.DAT"),
            enter(),
            typed("PRISM.DAT"),
            enter(),
            typed("s"),
            typed("n"),
            enter(),
        ):
            session.perform(action)
        saved_under_a_new_name(session, "AFTER-BIG.DAT")
        ends_with_sigterm(session, "after a petabyte design file was refused")
    finally:
        os.unlink(big)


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
        for check in (
            save_to_a_stopped_fifo,
            save_under_a_size_limit,
            petabyte_design_at_the_prompt,
            ctrl_c_at_the_prompt,
        ):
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
