#!/usr/bin/env python3
"""The window's first frame on the screen, read from the X server by
gui-bench as the real program starts under Xvfb with openbox: the frame the
server shows as it maps the window is already the whole picture (face,
display, toolbar, menu bar; never a black or half-drawn window), and the
window stays where it was mapped (it is not placed again once the window
manager has framed it, which moved and repainted it a quarter of a second
after the start).

    first_frame_e2e.py EMULATOR GUI_BENCH
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import XSession, run_drive  # noqa: E402

# A frame counts as the whole picture when at most this share of its pixels
# differs from the settled window (the cursor may blink in between).
WHOLE_PICTURE_PERCENT = 0.5

# Each start in one profile: the first with none, the next with the window's
# rectangle and the calculator's memory of the one before.
CASES = [
    "first start, fresh profile",
    "second start, stored rectangle and memory",
    "third start",
]


def start(session, emulator, gui_bench):
    dirs = session.user_dirs()
    env = session.env()
    env.update(XDG_RUNTIME_DIR=dirs["runtime"], XDG_CONFIG_HOME=dirs["config"],
               XDG_STATE_HOME=dirs["state"], HOME=dirs["home"], QT_QPA_PLATFORM="xcb")
    result = subprocess.run([gui_bench, "--settle", "1", "--", emulator], env=env,
                            capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise AssertionError(f"gui-bench failed: {result.stderr.strip()}")
    figures = {}
    for line in result.stdout.splitlines():
        name, _, value = line.partition(" ")
        figures.setdefault(name, value)
    return figures


def main():
    emulator, gui_bench = sys.argv[1], sys.argv[2]
    with XSession.xvfb(1280, 1024) as session:
        failures = []
        for case in CASES:
            figures = start(session, emulator, gui_bench)
            differing = float(figures.get("mapped-frame-differing-percent", "100"))
            if differing > WHOLE_PICTURE_PERCENT:
                failures.append(f"{case}: the first mapped frame differs from the window's "
                                f"picture in {differing} % of its pixels")
            if figures.get("mapped-at") != figures.get("settled-at"):
                failures.append(f"{case}: mapped at {figures.get('mapped-at')}, moved to "
                                f"{figures.get('settled-at')} after the start")
        if failures:
            raise AssertionError("; ".join(failures))
    print("every start mapped the whole picture and kept its place")
    return 0


if __name__ == "__main__":
    run_drive(main)
