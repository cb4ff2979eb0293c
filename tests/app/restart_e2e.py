#!/usr/bin/env python3
"""Closes the emulator by its close box and starts it again at once, on a
real X server with a window manager: the new copy must show its window, not
end silently because the closing copy still held the single-instance lock. A
large settings file makes the closing copy's shut-down long enough for the
two to meet.

    restart_e2e.py EMULATOR
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import SKIP, Skip, XSession  # noqa: E402


def large_settings(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("[kv-770LT]\n")
        for section in range(1, 21):
            f.write(f"[other{section}]\n")
            f.writelines(f"key{n}=a value that only makes the file large\n" for n in range(1, 5001))


def main():
    exe = sys.argv[1]
    try:
        with XSession.xvfb(1024, 1000) as x:
            large_settings(x.settings_path())
            first = x.start_emulator(exe)
            win = first.wait_for_own_window(timeout=30)
            x.run(["wmctrl", "-i", "-c", win])
            second = x.start_emulator(exe)
            first.wait_exit(30)
            try:
                second.wait_for_own_window(timeout=30)
            except AssertionError as error:
                state = "still runs" if second.running() else f"ended with {second.proc.returncode}"
                raise AssertionError(f"the copy started right after a close showed no window "
                                     f"({state}): {error}") from None
            second.close(30)
    except Skip as why:
        print(f"skipped: {why}")
        return SKIP
    print("a copy started right after a close shows its window")
    return 0


if __name__ == "__main__":
    sys.exit(main())
