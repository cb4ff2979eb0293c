#!/usr/bin/env python3
"""The dialogs whose size nobody can change (the update notice, About) as
openbox sees them in the real program: their size hints fix the size
(minimum = maximum), and the actions the window manager allows hold close
but no maximise or resize. (openbox 3.6 draws its maximise button on every
window whatever the hints; it only does nothing there.)

    fixed_dialog_hints_e2e.py EMULATOR SCREENSHOT
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import XSession, check, read_lines, run_drive  # noqa: E402

ABOUT = "About kv-770LT Emulator"
NOTICE = "Auto Notification of Update"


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


def check_fixed(x, win, name):
    hints = size_hints(x, win)
    check(f"{name}: a fixed size",
          hints["minimum"] is not None and hints["minimum"] == hints["maximum"], True)
    actions = allowed_actions(x, win)
    check(f"{name}: close allowed", "_NET_WM_ACTION_CLOSE" in actions, True)
    check(f"{name}: no maximise or resize allowed",
          sorted(a for a in actions if "MAXIMIZE" in a or a == "_NET_WM_ACTION_RESIZE"), [])


def update_server(x):
    """The stand-in server that says an update exists, so the notice shows."""
    port_file = os.path.join(x.tmp, "port")
    server = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(__file__), "update_server.py"),
                               "--port-file", port_file, "--log", os.path.join(x.tmp, "requests"),
                               "--max-seconds", "100"])
    x.procs.append(server)
    x.wait_lines(port_file, 1, what="the update server's port")
    return f"http://127.0.0.1:{read_lines(port_file)[0]}"


def main():
    exe, shot = sys.argv[1], sys.argv[2]
    with XSession.xvfb(1280, 1024) as x:
        emu = x.start_emulator(exe, {"KV770LT_UPDATE_ENDPOINT": update_server(x)})
        notice = x.wait_window(NOTICE, 30)
        main_win = emu.wait_for_window(30)
        x.wait_still(notice)
        check_fixed(x, notice, "the update notice")
        x.key(notice, "Escape")
        x.wait_no_window(NOTICE)

        x.key(main_win, "alt+h", "a")
        about = x.wait_window(ABOUT)
        x.wait_still(about)
        x.wait_painted(about)
        x.screenshot(shot)
        check_fixed(x, about, "About")
        x.key(about, "Escape")
        x.wait_no_window(ABOUT)
        check("the program ends by its close box", emu.close(), 0)
    return 0


if __name__ == "__main__":
    run_drive(main)
