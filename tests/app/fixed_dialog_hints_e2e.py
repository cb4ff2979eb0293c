#!/usr/bin/env python3
"""The About box, whose size nobody can change, as openbox sees it in the
real program: its size hints fix the size (minimum = maximum), and the
actions the window manager allows hold close but no maximise or resize.

    fixed_dialog_hints_e2e.py EMULATOR SCREENSHOT
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import SKIP, Skip, XSession, check  # noqa: E402

ABOUT = "About kv-770LT Emulator"


def size_hints(x, win):
    text = x.run(["xprop", "-id", win, "WM_NORMAL_HINTS"])
    found = {}
    for kind in ("minimum", "maximum"):
        m = re.search(rf"program specified {kind} size: (\d+) by (\d+)", text)
        found[kind] = (int(m.group(1)), int(m.group(2))) if m else None
    return found


def allowed_actions(x, win):
    text = x.run(["xprop", "-id", win, "_NET_WM_ALLOWED_ACTIONS"])
    return set(re.findall(r"_NET_WM_ACTION_\w+", text))


def main():
    exe, shot = sys.argv[1], sys.argv[2]
    with XSession.xvfb(1280, 1024) as x:
        emu = x.start_emulator(exe, {"KV770LT_UPDATE_ENDPOINT": ""})
        main_win = emu.wait_for_window(30)
        x.key(main_win, "alt+h", "a")
        about = x.wait_window(ABOUT)
        x.wait_still(about)
        x.wait_painted(about)
        x.screenshot(shot)
        hints = size_hints(x, about)
        check("a fixed size", hints["minimum"] is not None and hints["minimum"] == hints["maximum"],
              True)
        actions = allowed_actions(x, about)
        check("close allowed", "_NET_WM_ACTION_CLOSE" in actions, True)
        check("no maximise or resize allowed",
              sorted(a for a in actions if "MAXIMIZE" in a or a == "_NET_WM_ACTION_RESIZE"), [])
        x.key(about, "Escape")
        x.wait_no_window(ABOUT)
        check("the program ends by its close box", emu.close(), 0)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Skip as why:
        print(f"skipped: {why}")
        sys.exit(SKIP)
