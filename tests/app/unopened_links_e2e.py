#!/usr/bin/env python3
"""The real program on a desktop where nothing can open a link or a document
(no browser and no viewer on its PATH), driven as a user drives it:

help: Help's "kv-770LT Manual" and "License", chosen with the keyboard, each
show a message box captioned as the main window; Enter ends it and the
calculator has the keyboard again.

qr-link: a click on the QR-code window's picture shows the same box.

    unopened_links_e2e.py EMULATOR help|qr-link
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import TITLE, XSession, _wait, check, read_lines, run_drive  # noqa: E402
from modal_focus_e2e import focus_settled  # noqa: E402
from popup_qr_e2e import QR, settled  # noqa: E402


def start_without_a_desktop_opener(x, exe):
    """The emulator with a PATH where no browser or viewer can be found."""
    empty = os.path.join(x.tmp, "empty-path")
    os.makedirs(empty, exist_ok=True)
    env = {"PATH": empty, "BROWSER": None, "KV770LT_OPEN_LOG": None}
    # A sanitizer build still names the frames of a leak it reports.
    symbolizer = shutil.which("llvm-symbolizer")
    if symbolizer and "ASAN_SYMBOLIZER_PATH" not in os.environ:
        env["ASAN_SYMBOLIZER_PATH"] = symbolizer
    emu = x.start_emulator(exe, env)
    return emu, emu.wait_for_window()


def told(x, main, what, logged):
    """Waits for the message box over the main window, checks that standard
    error names what was not opened, and ends the box with Enter."""
    box = _wait(lambda: next((w for w in x.windows(TITLE) if w != main), None), 20,
                f"a message box after {what}")
    check(f"{what}: the box belongs to the main window",
          x.run(["xprop", "-id", box, "WM_TRANSIENT_FOR"]).split()[-1], hex(int(main)))
    log = os.path.join(x.tmp, "emulator.log")
    _wait(lambda: any("the desktop did not open" in line and logged in line for line in read_lines(log)),
          20, f"standard error to name {logged}")
    x.key(box, "Return")
    _wait(lambda: x.windows(TITLE) == [main], 20, f"the box after {what} to end")
    print(f"ok: {what}: a box captioned {TITLE!r} tells it, Enter ends it")


def help_items(x, exe):
    emu, main = start_without_a_desktop_opener(x, exe)
    for keys, what, logged in [(("alt+h", "m"), "Help, kv-770LT Manual", "/manual/calc/"),
                               (("alt+h", "l"), "Help, License", "License.rtf")]:
        x.key(main, *keys)
        told(x, main, what, logged)
        check(f"after {what} the calculator has the keyboard", focus_settled(x), main)
    check("the program ends by its close box", emu.close(), 0)


def qr_link(x, exe):
    emu, main = start_without_a_desktop_opener(x, exe)
    x.key(main, "1", "plus", "2", "Return", "F1", "a")  # SHIFT Ans: the QR key
    qr = settled(x, QR)
    qx, qy, qw, qh = x.client_rect(qr)
    x.click(qx + qw // 2, qy + qh - qw // 2)
    told(x, main, "a click on the QR picture", "https://")
    check("the program ends by its close box", emu.close(), 0)


PARTS = {"help": help_items, "qr-link": qr_link}


def main():
    exe = sys.argv[1]
    names = sys.argv[2:] or list(PARTS)
    for name in names:
        with XSession.xvfb(1280, 1024) as x:
            PARTS[name](x, exe)
    return 0


if __name__ == "__main__":
    run_drive(main)
