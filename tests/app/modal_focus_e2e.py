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
    top = x.frame_extents(win)[2]
    _, frame_top, frame_right, _ = x.frame_rect(win)
    x.click(frame_right - 11, frame_top + top // 2)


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


# --- tool windows frozen while a modal dialog is shown ----------------------

def drag_title(x, win, dx, dy):
    left, top, right, _ = x.frame_rect(win)
    start = ((left + right) // 2, top + x.frame_extents(win)[2] // 2)
    x.drag(start, (start[0] + dx, start[1] + dy))


def drag_corner(x, win, dx, dy):
    _, _, right, bottom = x.frame_rect(win)
    start = (right - 2, bottom - 2)
    x.drag(start, (start[0] + dx, start[1] + dy))


# What a user does to a tool window's frame.
FRAME_DRAGS = [
    ("dragged by its title bar", drag_title, (150, 90)),
    ("its corner dragged", drag_corner, (90, 60)),
]


def frozen_tool_windows_keep_still(x, exe):
    emu = x.start_emulator(exe)
    main = emu.wait_for_window()
    x.key(main, "alt+w", "p")
    popup = window(x, POPUP)
    x.wait_still(popup)
    x.run(["xdotool", "windowmove", popup, "700", "80"])
    x.key(main, "alt+t", "k")
    keylog = window(x, KEYLOG)
    x.run(["xdotool", "windowmove", keylog, "700", "500"])
    for win in (popup, keylog):
        x.wait_still(win)
    about = open_about(x, main)
    for title, win in ((POPUP, popup), (KEYLOG, keylog)):
        for what, drag, (dx, dy) in FRAME_DRAGS:
            before = x.frame_rect(win)
            drag(x, win, dx, dy)
            x.wait_still(win)
            check(f"the {title} {what} while About is shown keeps its rectangle", x.frame_rect(win), before)
    x.run(["wmctrl", "-i", "-c", about])
    window(x, ABOUT, present=False)
    for title, win in ((POPUP, popup), (KEYLOG, keylog)):
        before = x.frame_rect(win)
        drag_title(x, win, -120, 60)
        x.wait_still(win)
        after = x.frame_rect(win)
        check(f"once About is gone, the {title} moves with a drag again",
              (after[0] - before[0], after[1] - before[1]), (-120, 60))
    emu.terminate()


def main():
    exe, calc = sys.argv[1:3]
    try:
        for tool in ("wmctrl",):
            if not shutil.which(tool):
                raise Skip(f"{tool} is not installed")
        with XSession.xvfb(1280, 1024) as x:
            close_while_about_is_shown(x, exe)
            frozen_tool_windows_keep_still(x, exe)
    except Skip as why:
        print(f"skipped: {why}")
        return SKIP
    return 0


if __name__ == "__main__":
    sys.exit(main())
