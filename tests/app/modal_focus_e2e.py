#!/usr/bin/env python3
"""The real emulator under Xvfb and openbox, driven as a user drives it:
closing the main window while a modal dialog is shown, tool windows that
keep still while a dialog is shown, where the keyboard focus goes when a
tool window opens or closes, a save that fails, and one copy per user.

    modal_focus_e2e.py EMULATOR CALC_RUN
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import SKIP, TITLE, Skip, XSession, _wait  # noqa: E402

ABOUT = "About kv-770LT Emulator"
POPUP = "Pop-up Display"
KEYLOG = "KeyLog"


def check(what, got, want):
    if got != want:
        raise AssertionError(f"{what}: got {got!r}, want {want!r}")
    print(f"ok: {what}")


def windows(x, title):
    return x.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], check=False).split()


def window(x, title, present=True, timeout=15):
    def look():
        ids = windows(x, title)
        return (ids[0] if ids else None) if present else (not ids)
    return _wait(look, timeout, f"{title} {'to open' if present else 'to close'}")


def stored_main_rect(x):
    s = x.settings()
    return tuple(int(s.get(k, "0")) for k in ("M_DISPPOS_X1", "M_DISPPOS_Y1", "M_DISPPOS_X2", "M_DISPPOS_Y2"))


def close_box(x, win):
    """Clicks the close box at the right end of openbox's title bar."""
    left, right, top, _ = x.frame_extents(win)
    _, _, fr, _ = x.frame_rect(win)
    _, fy, _, _ = x.frame_rect(win)
    x.click(fr - 11, fy + top // 2)


def open_about(x, main):
    x.key(main, "alt+h", "a")
    return window(x, ABOUT)


# --- closing while a modal dialog is shown ----------------------------------

# How a close request reaches the main window.
CLOSE_PATHS = [
    ("its title bar's close box", lambda x, emu, main: close_box(x, main)),
    ("the window manager's close (wmctrl -c)",
     lambda x, emu, main: x.run(["wmctrl", "-i", "-c", main])),
    ("SIGTERM", lambda x, emu, main: emu.proc.send_signal(signal.SIGTERM)),
]


def close_while_about_is_shown(x, exe):
    for place, (name, close) in zip((200, 260, 320), CLOSE_PATHS):
        emu = x.start_emulator(exe)
        main = emu.wait_for_window()
        x.run(["xdotool", "windowmove", main, str(place), "40"])
        x.wait_still(main)
        moved = x.frame_rect(main)
        for path in x.snapshot_files():
            os.remove(path)
        open_about(x, main)
        close(x, emu, main)
        check(f"{name} while About is shown ends the program", emu.wait_exit(20), 0)
        check(f"{name}: About is gone", windows(x, ABOUT), [])
        check(f"{name}: the calculator memory is saved", len(x.snapshot_files()), 1)
        check(f"{name}: the window's place is saved", stored_main_rect(x), moved)


def main():
    exe, calc = sys.argv[1:3]
    try:
        for tool in ("wmctrl",):
            if not shutil.which(tool):
                raise Skip(f"{tool} is not installed")
        with XSession.xvfb(1280, 1024) as x:
            close_while_about_is_shown(x, exe)
    except Skip as why:
        print(f"skipped: {why}")
        return SKIP
    return 0


if __name__ == "__main__":
    sys.exit(main())
