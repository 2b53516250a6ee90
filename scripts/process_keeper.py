#!/usr/bin/env python3
"""Runs a command and, once it ends or this is told to stop, ends every process it left behind.

    process_keeper.py [--remove DIR] [--temp] [--wait SECONDS] [--list FILE] -- COMMAND...

Every process the command starts stays below this one, however it detaches (its own process
group, a session of its own, a daemon's double fork): this is their subreaper, so the orphans
come back to it rather than to init. When the command has ended, and at once when this gets
SIGTERM, SIGINT or SIGHUP (which it passes on to the command), whatever still runs below gets
SIGTERM, a few seconds to end, then SIGKILL. The folders to remove go even when this is killed
outright (as ctest kills a test past its time, with all below it): a process of their own, outside
the command's tree, removes them once this has ended, however.

--remove DIR   removes DIR afterwards, once nothing below runs any more;
--temp         runs the command with TMPDIR a folder of its own (drel-run-*, in TMPDIR),
               removed afterwards;
--wait SECONDS gives what the command left that long to end by itself first (default 0);
--list FILE    writes to FILE a line for each process still running after that, before ending
               it; signals are then left to the command alone (nothing is passed on), so that
               the command's own way of stopping is what is seen.
Exits with the command's status (128 + the signal's number when a signal ended it).
"""
import argparse
import ctypes
import os
import shutil
import signal
import sys
import tempfile
import time

PR_SET_CHILD_SUBREAPER = 36
GRACE = 5.0  # seconds between SIGTERM and SIGKILL


def children():
    """Each running process's parent: {pid: (parent, state)}."""
    table = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        table[int(entry)] = (int(fields[1]), fields[0])
    return table


def running(pid, state):
    """Not ended: a zombie whose main thread alone has ended runs on in its other threads (and
    holds the files it had open, the test's output among them)."""
    if state != "Z":
        return True
    try:
        return len(os.listdir(f"/proc/{pid}/task")) > 1
    except OSError:
        return False


def below():
    """The processes below this one that still run."""
    table = children()
    found, todo = [], [os.getpid()]
    while todo:
        parent = todo.pop()
        for pid, (ppid, state) in table.items():
            if ppid == parent:
                todo.append(pid)
                if running(pid, state):
                    found.append(pid)
    return found


def describe(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            command = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        command = "?"
    return f"{pid} {command}"


def remove_when_ended(folders):
    """Removes the folders once this process has ended, by a process of their own, in a session of
    its own and out of this one's tree (forked before this is a subreaper): it waits for the end
    of a pipe that only this process holds open."""
    read_end, write_end = os.pipe()  # neither passed on to the command
    first = os.fork()
    if first == 0:
        os.close(write_end)
        if os.fork() != 0:
            os._exit(0)
        os.setsid()
        quiet = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(quiet, fd)
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(number, signal.SIG_IGN)
        while os.read(read_end, 1):
            pass
        for folder in folders:
            shutil.rmtree(folder, ignore_errors=True)
        os._exit(0)
    os.close(read_end)
    os.waitpid(first, 0)


def main():
    parser = argparse.ArgumentParser(add_help=True)
    parser.add_argument("--remove")
    parser.add_argument("--temp", action="store_true")
    parser.add_argument("--wait", type=float, default=0.0)
    parser.add_argument("--list")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command")

    folders = [args.remove] if args.remove else []
    if args.temp:
        folders.append(tempfile.mkdtemp(prefix="drel-run-"))
        os.environ["TMPDIR"] = folders[-1]
    if folders:
        remove_when_ended(folders)
    if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit(f"process_keeper: cannot become the subreaper: {os.strerror(ctypes.get_errno())}")

    stopping = []

    def on_signal(number, _frame):
        stopping.append(number)
        if not args.list and child_status is None:
            try:
                os.kill(child, number)
            except ProcessLookupError:
                pass

    child_status = None
    child = os.fork()
    if child == 0:
        # As from a terminal, SIGINT ends the command, even where this was started in the
        # background by a script, which has it ignored.
        signal.signal(signal.SIGINT, signal.SIG_DFL)
        signal.signal(signal.SIGQUIT, signal.SIG_DFL)
        try:
            os.execvp(command[0], command)
        except OSError as error:
            print(f"process_keeper: {command[0]}: {error.strerror}", file=sys.stderr)
        os._exit(127)
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, on_signal)

    def reap():
        nonlocal child_status
        while True:
            try:
                pid, status = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                return
            if pid == 0:
                return
            if pid == child:
                child_status = os.waitstatus_to_exitcode(status)

    # The command, until it ends, or a signal came and it had the grace time to end on it.
    deadline = None
    while child_status is None:
        reap()
        if stopping and not args.list:
            deadline = deadline or time.monotonic() + GRACE
            if time.monotonic() > deadline:
                break
        time.sleep(0.05)

    if args.wait:
        end = time.monotonic() + args.wait
        while below() and time.monotonic() < end:
            reap()
            time.sleep(0.1)
    left = below()
    if args.list:
        with open(args.list, "w") as f:
            for pid in left:
                f.write(describe(pid) + "\n")

    # Whatever still runs: SIGTERM, then SIGKILL after the grace time, until nothing is left.
    signalled = set()
    end = time.monotonic() + GRACE
    while left:
        number = signal.SIGTERM if time.monotonic() < end else signal.SIGKILL
        for pid in left:
            if (pid, number) not in signalled:
                signalled.add((pid, number))
                try:
                    os.kill(pid, number)
                except ProcessLookupError:
                    pass
        time.sleep(0.05)
        reap()
        left = below()
    reap()

    for folder in folders:
        shutil.rmtree(folder, ignore_errors=True)
    if child_status is None:
        return 128 + stopping[0]
    return child_status if child_status >= 0 else 128 - child_status


if __name__ == "__main__":
    sys.exit(main())
