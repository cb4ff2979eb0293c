#!/usr/bin/env python3
"""The tool windows side by side in the real emulator under a real X server
and window manager (openbox).

    tool_windows_e2e.py EMULATOR apart|key-log-minimum

apart: the key log, the pop-up display and the QR window, opened one after
the other from the toolbar, the menus and the keyboard, each first where
nothing is stored for it, cover neither each other nor the main window: the
wide key log beside the main window, the pop-up display below it, the QR
window below that; with the main window in the middle of the screen, the
pop-up display on its right and the key log on its left.

key-log-minimum: the key log's frame corner dragged far inward stops at the
key log's smallest rectangle, and the key log opens again at that size.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import XSession, check, run_drive  # noqa: E402
from popup_qr_e2e import POPUP, QR, set_values, settled, size, stored, toolbar, window  # noqa: E402

KEYLOG = "KeyLog"
# The key log's smallest frame rectangle: the one its next opening makes of a
# smaller stored rectangle.
KEYLOG_MINIMUM = (120, 80)


def overlap(a, b):
    """True when two frame rectangles (exclusive right and bottom) share a pixel."""
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def inside(rect, area):
    left, top, width, height = area
    return left <= rect[0] and top <= rect[1] and rect[2] <= left + width and rect[3] <= top + height


def check_apart(x, wins, what):
    """Every window of `wins` (title: id) on the work area, none over another."""
    rects = {title: x.frame_rect(win) for title, win in wins.items()}
    area = x.work_area()
    covered = [(a, b) for i, a in enumerate(rects) for b in list(rects)[i + 1:]
               if overlap(rects[a], rects[b])]
    check(f"{what}: none covers another {rects}", covered, [])
    check(f"{what}: all on the work area", [t for t, r in rects.items() if not inside(r, area)], [])
    return rects


def apart(exe):
    with XSession.xvfb(1280, 1024) as x:
        emu = x.start_emulator(exe)
        main = emu.wait_for_window()
        buttons = toolbar(x, main, 5)  # Normal, Fit, Pop-up Display, Capture, KeyLog

        x.click(*buttons[4])
        wins = {"main": main, KEYLOG: settled(x, KEYLOG)}
        x.key(main, "alt+w", "p")
        wins[POPUP] = settled(x, POPUP)
        rects = check_apart(x, wins, "the key log, then the pop-up display")
        m, k, p = rects["main"], rects[KEYLOG], rects[POPUP]
        check("the key log beside the main window, level with its top", k[:2], (m[2] + 1, m[1]))
        check("the pop-up display beside it too, below the key log", p[:2], (m[2] + 1, k[3] + 1))

        x.key(main, "1", "plus", "2", "Return", "F1", "a")  # SHIFT Ans: the QR key
        wins[QR] = settled(x, QR)
        check_apart(x, wins, "then the QR window")

        # The pop-up display's button, pressed again, closes the window the
        # user sees.
        x.click(*buttons[2])
        window(x, POPUP, present=False)
        check("the end", emu.terminate(), 0)

        # With the main window in the middle: the other side has room.
        set_values(x, {name + suffix: 0 for name in ("KEYLOGPOS", "DISPPOS")
                       for suffix in ("_X1", "_Y1", "_X2", "_Y2")})
        set_values(x, {"POPUPDISP": 0})
        emu = x.start_emulator(exe)
        main = emu.wait_for_window()
        x.run(["xdotool", "windowmove", main, "480", "40"])
        x.wait_still(main)
        buttons = toolbar(x, main, 5)
        x.click(*buttons[2])
        wins = {"main": main, POPUP: settled(x, POPUP)}
        x.key(main, "alt+t", "k")
        wins[KEYLOG] = settled(x, KEYLOG)
        rects = check_apart(x, wins, "the pop-up display, then the key log")
        m, k = rects["main"], rects[KEYLOG]
        check("the key log on the main window's other side, level with its top",
              (k[2], k[1]), (m[0] - 1, m[1]))
        check("the end", emu.terminate(), 0)


def key_log_minimum(exe):
    with XSession.xvfb(1280, 1024) as x:
        emu = x.start_emulator(exe)
        main = emu.wait_for_window()
        x.key(main, "alt+t", "k")
        log = settled(x, KEYLOG)
        r = x.frame_rect(log)
        # The bottom-right corner of the frame, dragged to 10 x 5 pixels from
        # its top-left one.
        x.drag((r[2] - 2, r[3] - 2), (r[0] + 10, r[1] + 5))
        x.wait_still(log)
        dragged = x.frame_rect(log)
        check("dragged far inward, the key log stops at its smallest size", size(dragged),
              KEYLOG_MINIMUM)
        check("its top-left corner stays", dragged[:2], r[:2])
        x.key(main, "alt+t", "k")
        window(x, KEYLOG, present=False)
        check("closed, it stores that rectangle", stored(x, "KEYLOGPOS"), dragged)
        x.key(main, "alt+t", "k")
        check("opened again, it has that size", x.frame_rect(settled(x, KEYLOG)), dragged)
        check("the end", emu.terminate(), 0)


def main():
    kinds = {"apart": apart, "key-log-minimum": key_log_minimum}
    if len(sys.argv) != 3 or sys.argv[2] not in kinds:
        print(__doc__)
        return 2
    kinds[sys.argv[2]](sys.argv[1])
    return 0


if __name__ == "__main__":
    run_drive(main)
