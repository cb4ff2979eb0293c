#!/usr/bin/env python3
"""The real emulator on a real X server: its main window appears with its
title and paints its picture; a screenshot of it is left in the build tree.

    smoke_e2e.py EMULATOR SCREENSHOT
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import XSession, run_drive  # noqa: E402


def main():
    exe, shot = sys.argv[1:3]
    with XSession.xvfb(1024, 1000) as x:
        emu = x.start_emulator(exe)
        win = emu.wait_for_window(timeout=30)
        x.wait_painted(win)
        x.screenshot(shot)
        emu.terminate()
    if os.path.getsize(shot) == 0:
        raise AssertionError(f"the screenshot {shot} is empty")
    print(f"window shown; screenshot in {shot}")
    return 0


if __name__ == "__main__":
    run_drive(main)
