#!/usr/bin/env python3
"""The real emulator under a real X server and window manager (openbox): where
and how large its window opens, a drag of its frame, Normal and Fit from the
toolbar and the menu, the window's place across a restart, an orderly end on
SIGTERM, and (with `two-monitors`) a window kept on a second monitor.

    window_e2e.py EMULATOR single|two-monitors|moves-505|moves-inward|moves-fit

(`moves-*`: ten moves by the caption keep the window's size exactly.)

The expected sizes are worked out here as the window does: the face of the
companion library (615 x 1003), the frame the window manager reports, and
the band of the menu bar and the toolbar measured at the first start.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import XSession, _wait, check, run_drive  # noqa: E402

FACE_W, FACE_H = 615, 1003
FRAME_CORNER = (1, 0)  # the first start: one pixel right of the work area's corner


def one_scale(w, h):
    """Whether a face of w x h is the face bitmap at one scale, each side
    truncated as the window truncates it."""
    return any(int(FACE_W * s) == w and int(FACE_H * s) == h for s in (w / FACE_W, h / FACE_H))


def fit_to_size(w, h, force):
    """The face size for a requested content size (one scale when forced)."""
    sx, sy = w / FACE_W, h / FACE_H
    if (force or int(sx * 10) != int(sy * 10)) and sx != sy:
        if sx == 0:
            sx = sy
        elif sy == 0:
            sy = sx
        elif sy < sx:
            sx = sy
        else:
            sy = sx
    sx, sy = max(sx, 0.5), max(sy, 0.5)
    return int(FACE_W * sx), int(FACE_H * sy)


class Window:
    """The emulator's window with what was measured of it at the first start."""

    def __init__(self, x, win):
        self.x, self.win = x, win
        left, right, top, bottom = x.frame_extents(win)
        _, _, cw, ch = x.client_rect(win)
        self.band = ch - FACE_H // 2  # menu bar and toolbar
        assert cw == FACE_W // 2, f"first start {cw} wide, want the Normal {FACE_W // 2}"
        assert 20 <= self.band <= 150, f"menu bar and toolbar {self.band} pixels high?"
        self.dx, self.dy = left + right, top + bottom + self.band

    def rect(self):
        return self.x.frame_rect(self.win)

    def normal_rect(self, left, top):
        return (left, top, left + FACE_W // 2 + self.dx, top + FACE_H // 2 + self.dy)

    def fit_rect(self, area):
        al, at, ar, ab = area
        width, height = ar - al - self.dx, ab - at - self.dy
        if height / FACE_H < width / FACE_W:
            cw, ch = fit_to_size(0, height, False)
        else:
            cw, ch = fit_to_size(width - 1, 0, False)
        return (al + 1, at, al + 1 + cw + self.dx, at + ch + self.dy)

    def toolbar_button(self, index):
        """The middle of the toolbar's index-th shown button."""
        cx, cy, _, _ = self.x.client_rect(self.win)
        return cx + 16 + 26 * index, cy + self.band - 15

    def stored_rect(self):
        s = self.x.settings()
        return tuple(int(s.get(k, "0")) for k in ("M_DISPPOS_X1", "M_DISPPOS_Y1", "M_DISPPOS_X2", "M_DISPPOS_Y2"))

    def settle(self):
        time.sleep(0.3)
        self.x.wait_still(self.win)



def single(exe):
    with XSession.xvfb(1280, 1024) as x:
        area = x.work_area()
        emu = x.start_emulator(exe)
        w = Window(x, emu.wait_for_window())
        corner = (area[0] + FRAME_CORNER[0], area[1] + FRAME_CORNER[1])
        check("first start: Normal at the work area's corner", w.rect(), w.normal_rect(*corner))

        # A drag of the bottom-right corner of the frame, held still for a
        # moment before the button is let go.
        r = w.rect()
        x.drag((r[2] - 2, r[3] - 2), (r[2] + 130, r[3] + 170))
        w.settle()
        _, _, cw, ch = x.client_rect(w.win)
        check(f"after the drag the window ({cw} x {ch - w.band}) shows the face at one scale",
              one_scale(cw, ch - w.band), True)
        if cw <= FACE_W // 2:
            raise AssertionError("the drag did not make the window larger")
        check("the rectangle at the drag's end is stored", w.stored_rect(), w.rect())

        left, top = w.rect()[:2]
        x.click(*w.toolbar_button(0))
        w.settle()
        check("Normal from the toolbar", w.rect(), w.normal_rect(left, top))
        check("Normal stores the rectangle", w.stored_rect(), w.rect())
        x.key(w.win, "alt+w", "f")
        w.settle()
        check("Fit from the menu", w.rect(), w.fit_rect(area))
        x.key(w.win, "alt+w", "n")
        w.settle()
        check("Normal from the menu", w.rect(), w.normal_rect(area[0] + 1, area[1]))
        x.click(*w.toolbar_button(1))
        w.settle()
        check("Fit from the toolbar", w.rect(), w.fit_rect(area))

        # Moved by its caption: the new place is stored when the move ends.
        x.key(w.win, "alt+w", "n")
        w.settle()
        r = w.rect()
        x.drag((r[0] + 60, r[1] + 8), (r[0] + 260, r[1] + 48))
        w.settle()
        check("the window moved", w.rect()[:2], (r[0] + 200, r[1] + 40))
        check("the moved rectangle is stored", w.stored_rect(), w.rect())
        x.key(w.win, "alt+t", "s", "o")
        check("Outer Frame from the menu", x.wait_setting("FRAME", "1"), "1")

        before_exit = w.rect()
        x.key(w.win, "alt+w", "e")
        check("Exit from the menu ends the program", emu.wait_exit(), 0)
        check("the rectangle at exit", w.stored_rect(), before_exit)

        emu = x.start_emulator(exe)
        w.win = emu.wait_for_window()
        check("the rectangle survives a restart", w.rect(), before_exit)

        # SIGTERM ends the program as a close does: place, settings, memory.
        started = time.time()
        x.run(["xdotool", "windowactivate", "--sync", w.win])
        x.run(["xdotool", "type", "--delay", "60", "7*6="])
        x.run(["xdotool", "windowmove", w.win, "300", "200"])
        w.settle()
        moved = w.rect()
        check("SIGTERM ends the program normally", emu.terminate(), 0)
        check("the rectangle is saved on SIGTERM", w.stored_rect(), moved)
        snapshots = x.snapshot_files()
        check("one snapshot file", len(snapshots), 1)
        if os.path.getmtime(snapshots[0]) < started - 1:
            raise AssertionError("the snapshot was not written at the end")
        emu = x.start_emulator(exe)
        w.win = emu.wait_for_window()
        check("back at the place saved on SIGTERM", w.rect(), moved)
        check("SIGINT too", emu.terminate(2), 0)


def moved_by_caption(x, w, dx, dy, grab=60):
    """Drags the window by its caption, held `grab` pixels from its left
    edge, by (dx, dy); its rectangle once the move has ended, which is when
    the window stores it, and the screen shows what it stored. (A change
    after that shows in the next move's rectangle, or in the last look.)"""
    r = w.rect()
    x.drag((r[0] + grab, r[1] + 8), (r[0] + grab + dx, r[1] + 8 + dy))
    want = (r[0] + dx, r[1] + dy)
    _wait(lambda: w.stored_rect()[:2] == want, 15, f"the move to {want} to be stored")
    return _wait(lambda: (lambda now: now == w.stored_rect() and now)(w.rect()), 15,
                 f"the window to show the rectangle it stored at {want}")


def moves(exe, case):
    """Ten moves by the caption keep the window's size exactly, at a size the
    user dragged (one of them the 505-pixel width that lost a pixel or two
    at every move) or at Fit. One case a session, so they run side by side."""
    with XSession.xvfb(1280, 1024) as x:
        emu = x.start_emulator(exe)
        w = Window(x, emu.wait_for_window())

        def drag_corner(dx, dy):
            r = w.rect()
            x.drag((r[2] - 2, r[3] - 2), (r[2] - 2 + dx, r[3] - 2 + dy))

        cases = {  # what sets the size, how each move goes
            "505": ("a drag to 505 wide",
                    lambda: drag_corner(505 - (w.rect()[2] - w.rect()[0]), 320), (40, 20)),
            "inward": ("a drag inward", lambda: drag_corner(-90, -150), (-40, 30)),
            "fit": ("Fit", lambda: x.key(w.win, "alt+w", "f"), (60, 0)),
        }
        label, set_size, (mx, my) = cases[case]
        set_size()
        w.settle()
        r = w.rect()
        size = (r[2] - r[0], r[3] - r[1])
        sizes = []
        for i in range(10):
            sign = 1 if i % 2 == 0 else -1
            m = moved_by_caption(x, w, sign * mx, sign * my, grab=60 + 30 * (i % 2))
            sizes.append((m[2] - m[0], m[3] - m[1]))
        x.wait_still(w.win)
        m = w.rect()
        sizes[-1] = (m[2] - m[0], m[3] - m[1])
        check(f"after {label}, ten moves keep the size {size}", sizes, [size] * 10)
        check("SIGTERM", emu.terminate(), 0)


def two_monitors(exe):
    with XSession.two_monitors((1280, 1024), (1024, 768)) as x:
        emu = x.start_emulator(exe)
        w = Window(x, emu.wait_for_window())
        check("first start on the primary monitor", w.rect(), w.normal_rect(1, 0))
        x.run(["xdotool", "windowmove", w.win, "1500", "120"])
        w.settle()
        placed = w.rect()
        if placed[0] < 1280:
            raise AssertionError(f"the window did not go to the second monitor: {placed}")
        check("the place on the second monitor is stored", w.stored_rect(), placed)
        x.key(w.win, "alt+w", "f")
        w.settle()
        check("Fit fills the second monitor", w.rect(), w.fit_rect((1280, 0, 2304, 768)))
        x.key(w.win, "alt+w", "n")
        w.settle()
        placed = w.rect()
        x.key(w.win, "alt+w", "e")
        check("Exit", emu.wait_exit(), 0)
        emu = x.start_emulator(exe)
        w.win = emu.wait_for_window()
        check("after a restart the window is still on the second monitor", w.rect(), placed)
        # The second monitor goes away and comes back while the program runs:
        # it carries on, and Fit then uses the monitor it is on.
        x.run(["xrandr", "--output", "DUMMY1", "--off"])
        time.sleep(1.5)
        check("the program runs on without the second monitor", emu.proc.poll(), None)
        x.run(["xrandr", "--output", "DUMMY1", "--mode", "1024x768", "--pos", "1280x0"])
        time.sleep(1.5)
        x.run(["xdotool", "windowmove", w.win, "100", "100"])
        w.settle()
        x.key(w.win, "alt+w", "f")
        w.settle()
        check("Fit on the primary monitor", w.rect(), w.fit_rect((0, 0, 1280, 1024)))
        check("SIGTERM", emu.terminate(), 0)


def main(argv):
    kinds = {"single": single, "two-monitors": two_monitors,
             "moves-505": lambda exe: moves(exe, "505"),
             "moves-inward": lambda exe: moves(exe, "inward"),
             "moves-fit": lambda exe: moves(exe, "fit")}
    if len(argv) != 3 or argv[2] not in kinds:
        print(__doc__)
        return 2
    kinds[argv[2]](argv[1])
    return 0


if __name__ == "__main__":
    run_drive(lambda: main(sys.argv))
