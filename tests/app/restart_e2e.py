#!/usr/bin/env python3
"""Closes the emulator by its close box and starts it again while the closing
copy is still ending: the new copy must show its window, not end silently
because the closing copy still held the single-instance lock.

The closing copy is held (SIGSTOP) while it saves its settings on the way
out until the new copy has met its lock, so the two always meet, however
fast or slow the machine; a settings file of some size makes that save long
enough to catch.

    restart_e2e.py EMULATOR
"""

import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import XSession, run_drive, wait_for  # noqa: E402

TRIES = 5


def some_settings(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("[kv-770LT]\n")
        for section in range(1, 21):
            f.write(f"[other{section}]\n")
            f.writelines(f"key{n}=a value that only makes the file large\n" for n in range(1, 501))


def holds_lock(pid):
    """True while the process has its single-instance lock file open."""
    folder = f"/proc/{pid}/fd"
    try:
        names = os.listdir(folder)
    except FileNotFoundError:
        return False
    for name in names:
        try:
            if os.readlink(os.path.join(folder, name)).endswith(".lock"):
                return True
        except OSError:
            pass
    return False


def closing_copy(x, exe):
    """A copy whose close has begun (it is saving its settings, which blocks
    it), stopped there while it still holds the lock."""
    saving = x.settings_path() + ".lock"
    for _ in range(TRIES):
        first = x.start_emulator(exe)
        win = first.wait_for_own_window(timeout=120)
        x.run(["wmctrl", "-i", "-c", win])
        wait_for(lambda: os.path.exists(saving) or not first.running(), 120,
                 "the first copy to save its settings", step=0.002)
        first.proc.send_signal(signal.SIGSTOP)
        if os.path.exists(saving) and holds_lock(first.pid):
            return first
        first.proc.send_signal(signal.SIGCONT)
        first.wait_exit(120)
        print("the closing copy was not caught saving while it held its lock; again")
    raise AssertionError(f"in {TRIES} tries the closing copy was never caught saving while it "
                         "held its lock")


def main():
    exe = sys.argv[1]
    with XSession.xvfb(1024, 1000) as x:
        some_settings(x.settings_path())
        first = closing_copy(x, exe)
        try:
            second = x.start_emulator(exe)
            wait_for(lambda: holds_lock(second.pid) or not second.running(), 120,
                     "the new copy to meet the lock", step=0.01)
        finally:
            first.proc.send_signal(signal.SIGCONT)
        first.wait_exit(120)
        try:
            second.wait_for_own_window(timeout=120)
        except AssertionError as error:
            state = "still runs" if second.running() else f"ended with {second.proc.returncode}"
            raise AssertionError(f"the copy started while another was closing showed no "
                                 f"window ({state}): {error}") from None
        second.close(120)
    print("a copy started while another was closing shows its window")
    return 0


if __name__ == "__main__":
    run_drive(main)
