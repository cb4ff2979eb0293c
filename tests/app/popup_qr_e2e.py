#!/usr/bin/env python3
"""The pop-up display and the QR-code window in the real emulator under a real
X server and window manager (openbox).

    popup_qr_e2e.py EMULATOR CALC_RUN qr|popup|two-monitors|placement-keylog|placement-popup-qr

qr: the QR key after a calculation opens the QR window beside the main
window; its picture, copied by its Capture button and read back from the
clipboard with xclip, decodes with zbarimg to the link the firmware gives
(calc-run, the headless calculator, names it); a click on the picture hands
exactly that link to the program's URL opener (KV770LT_OPEN_LOG records it
instead of starting a browser); AC ends the QR display and the window
closes; closed by hand it stays closed until the QR display has ended.

popup: the pop-up display opens from the toolbar and from the menu, shows
every key dot for dot as calc-run does, keeps its picture when another
window covers it and goes, and opens again at the next start at its
rectangle when it was open at the end.

placement-*: the tool windows' places and sizes (see `placement_key_log`,
`placement_pop_up_and_qr`).

two-monitors: a change of the monitors puts the QR window beside the main
window again; the pop-up display moved onto the second monitor opens there
again; a rectangle stored on no monitor comes back onto one.
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import XSession, _wait, check, run_drive  # noqa: E402

POPUP = "Pop-up Display"
QR = "QR Code Display"



class Shot:
    """A screenshot of the root window, as RGB pixels."""

    def __init__(self, x):
        png = os.path.join(x.tmp, "shot.png")
        x.run(["import", "-window", "root", png])
        size = x.run(["identify", "-format", "%w %h", png]).split()
        self.width, self.height = int(size[0]), int(size[1])
        self.rgb = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], capture_output=True,
                                  check=True).stdout

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.rgb[at:at + 3])

    def dark(self, x, y):
        return sum(self.pixel(x, y)) < 3 * 128

    def buttons(self, left, top, width, rows):
        """The middles of the runs of columns with ink unlike the band's own
        colour in rows [top, top + rows): toolbar buttons."""
        background = self.pixel(left + width - 3, top)
        inked = [any(max(abs(a - b) for a, b in zip(self.pixel(x, y), background)) > 60
                     for y in range(top, top + rows)) for x in range(left, left + width)]
        runs, start = [], None
        for i, ink in enumerate(inked + [False]):
            if ink and start is None:
                start = i
            elif not ink and start is not None:
                runs.append((left + (start + i - 1) // 2, top + rows // 2))
                start = None
        return runs


def toolbar(x, win, count):
    """The buttons of the toolbar at the top of a window's client area (below
    its menu bar, if any): the first band of rows that shows `count` of them."""
    cx, cy, cw, _ = x.client_rect(win)
    shot = Shot(x)
    for top in range(cy, cy + 90):
        found = shot.buttons(cx + 2, top, cw - 6, 12)
        if len(found) == count:
            return found
    raise AssertionError(f"no toolbar of {count} buttons on window {win}")


def window(x, title, present=True, timeout=30):
    def look():
        ids = x.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], check=False).split()
        return (ids[0] if ids else None) if present else (not ids)
    return _wait(look, timeout, f"{title} {'to open' if present else 'to close'}")


def settled(x, title):
    """The window with that title once it is open and keeps still."""
    win = window(x, title)
    x.wait_still(win)
    return win


def move(x, win, left, top):
    """Moves the window's frame to (left, top); its frame rectangle once it
    keeps still."""
    x.run(["xdotool", "windowmove", win, str(left), str(top)])
    x.wait_still(win)
    return x.frame_rect(win)


def restart(x, exe):
    """The program started again, and its pop-up display, open from the last
    run, once it keeps still."""
    emu = x.start_emulator(exe)
    emu.wait_for_window()
    return emu, settled(x, POPUP)


def absent_for(x, title, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if x.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], check=False).split():
            return False
        time.sleep(0.1)
    return True


def calc_run(calc, keys):
    """The dots calc-run shows after the keys (63 rows of 192), and its QR link."""
    out = subprocess.run([calc, "--keys", keys], capture_output=True, text=True, check=True).stdout
    rows = [line for line in out.splitlines() if re.fullmatch(r"[#.]{192}", line)]
    assert len(rows) == 63, f"calc-run printed {len(rows)} dot rows"
    text = subprocess.run([calc, "--keys", keys, "--text"], capture_output=True, text=True,
                          check=True).stdout
    link = re.search(r"QR code \(version \d+\): (\S+)", text)
    return rows, link.group(1) if link else None


def shows(x, win, want_rows):
    """True when the window shows exactly these 63 rows of 192 dots, one
    pixel a dot, somewhere in its client area."""
    cx, cy, cw, ch = x.client_rect(win)
    shot = Shot(x)
    grid = [[shot.dark(cx + c, cy + r) for c in range(cw)] for r in range(ch)]
    want = [[ch == "#" for ch in row] for row in want_rows]
    height, width = len(grid), len(grid[0])
    for top in range(0, height - 63 + 1):
        for left in range(0, width - 192 + 1):
            if all(grid[top + r][left:left + 192] == want[r] for r in range(63)):
                return True
    return False


def wait_shows(x, win, rows, what):
    # Each look is a screenshot searched in Python: slow on a loaded machine.
    _wait(lambda: shows(x, win, rows), 60, what, step=0.3)
    print(f"ok: {what}")


# calc-run's names of the PC keys typed here.
CALC_KEY = {"plus": "+", "asterisk": "*", "Return": "=", "Escape": "AC", "F1": "SHIFT", "a": "ANS"}


class Keys:
    """Types PC keys into a window and keeps them, as calc-run names them,
    so that calc-run can be asked what the calculator shows after them."""

    def __init__(self, x):
        self.x, self.typed = x, []

    def type(self, win, *keys):
        self.x.key(win, *keys)
        self.typed += [CALC_KEY.get(k, k) for k in keys]

    def shown(self, calc):
        return calc_run(calc, " ".join(self.typed))


def qr_window(exe, calc):
    with XSession.xvfb(1280, 1024) as x:
        opened = os.path.join(x.tmp, "opened.txt")
        os.environ["KV770LT_OPEN_LOG"] = opened
        emu = x.start_emulator(exe)
        main = emu.wait_for_window()
        keys = Keys(x)

        # --- the QR window ---------------------------------------------------
        keys.type(main, "1", "plus", "2", "Return", "F1", "a")  # SHIFT Ans: the QR key
        _, link = keys.shown(calc)
        assert link and link.startswith("https://"), f"calc-run names no link: {link}"
        qr = settled(x, QR)
        m, q = x.frame_rect(main), x.frame_rect(qr)
        check("the QR window opens beside the main window", (q[0], q[1]), (m[2] + 1, m[1]))

        capture = toolbar(x, qr, 3)[2]
        x.click(*capture)
        png = os.path.join(x.tmp, "qr.png")
        with open(png, "wb") as f:
            f.write(subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"],
                                   env=x.env(), capture_output=True, check=True).stdout)
        # The copy is the picture alone; the reader wants the code's quiet zone.
        quiet = os.path.join(x.tmp, "qr-quiet.png")
        subprocess.run(["convert", png, "-bordercolor", "white", "-border", "16", quiet], check=True)
        decoded = subprocess.run(["zbarimg", "--quiet", "--raw", quiet], capture_output=True,
                                 text=True).stdout.strip()
        check("the captured picture decodes to the link", decoded, link)

        qx, qy, qw, qh = x.client_rect(qr)
        x.click(qx + qw // 2, qy + qh - qw // 2)
        _wait(lambda: os.path.exists(opened), 30, "the link to be opened")
        time.sleep(0.3)
        with open(opened) as f:
            check("a click hands exactly the link to the opener", f.read().splitlines(), [link])

        keys.type(main, "Escape")  # AC
        window(x, QR, present=False)
        print("ok: AC ends the QR display and the window closes")

        keys.type(main, "F1", "a")
        qr = window(x, QR)
        x.key(qr, "alt+F4")  # closed by hand
        window(x, QR, present=False)
        # Nothing to wait for: the window must not come while the keys are
        # taken in and for a while after.
        keys.type(main, "5", "5")
        check("closed by hand, it stays closed at the next keys", absent_for(x, QR, 2.0), True)
        keys.type(main, "Escape")
        check("after AC it is still closed", absent_for(x, QR, 1.5), True)
        keys.type(main, "F1", "a")
        window(x, QR)
        print("ok: the next QR display opens it again")
        keys.type(main, "Escape")
        window(x, QR, present=False)


def popup_display(exe, calc):
    with XSession.xvfb(1280, 1024) as x:
        emu = x.start_emulator(exe)
        main = emu.wait_for_window()
        keys = Keys(x)
        main_buttons = toolbar(x, main, 5)  # Normal, Fit, Pop-up Display, Capture, KeyLog
        x.click(*main_buttons[2])
        popup = settled(x, POPUP)
        for key in ("1", "2", "asterisk", "3", "Return"):
            keys.type(main, key)
            rows, _ = keys.shown(calc)
            wait_shows(x, popup, rows, f"the pop-up display shows the key {key} as calc-run does")

        # Covered by another window, then uncovered.
        px, py, pw, ph = x.client_rect(popup)
        cover = subprocess.Popen(["xmessage", "-geometry", f"{pw + 40}x{ph + 40}+{px - 20}+{py - 20}",
                                  "covering"], env=x.env(), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            _wait(lambda: not shows(x, popup, rows), 60, "the cover over the pop-up display", step=0.3)
        finally:
            cover.terminate()
            cover.wait()
        wait_shows(x, popup, rows, "uncovered, the pop-up display shows its picture again")

        # Closed from the menu, opened again from it (keyboard: Alt+W, P).
        x.key(main, "alt+w", "p")
        window(x, POPUP, present=False)
        check("closed from the menu, POPUPDISP", x.wait_setting("POPUPDISP", "0"), "0")
        x.key(main, "alt+w", "p")
        popup = settled(x, POPUP)
        wait_shows(x, popup, rows, "opened from the menu, it shows the display at once")

        placed = move(x, popup, 700, 600)
        check("the main window's end keeps the pop-up display", emu.terminate(), 0)
        check("POPUPDISP at the end", x.settings().get("POPUPDISP"), "1")

        emu, popup = restart(x, exe)
        check("the next start opens it at its rectangle", x.frame_rect(popup), placed)
        check("and the end closes it", emu.terminate(), 0)


def two_monitors(exe):
    with XSession.two_monitors() as x:
        emu = x.start_emulator(exe)
        main = emu.wait_for_window()

        # A change of the monitors puts an open QR window beside the main
        # window again.
        x.key(main, "7", "F1", "a")
        qr = settled(x, QR)
        move(x, qr, 900, 500)
        x.run(["xrandr", "--output", "DUMMY1", "--off"])  # the second monitor goes
        m = x.frame_rect(main)
        _wait(lambda: x.frame_rect(qr)[:2] == (m[2] + 1, m[1]), 30, "the QR window beside the main window")
        print("ok: the monitors changed: the QR window is beside the main window again")
        x.key(main, "Escape")
        window(x, QR, present=False)
        x.run(["xrandr", "--output", "DUMMY1", "--mode", "1024x768", "--pos", "1280x0"])
        time.sleep(1.5)  # the monitors settle

        x.key(main, "alt+w", "p")
        placed = move(x, settled(x, POPUP), 1600, 300)
        assert placed[0] >= 1280, f"the pop-up display did not reach the second monitor: {placed}"
        check("end", emu.terminate(), 0)

        emu, popup = restart(x, exe)
        check("on the second monitor it opens there again", x.frame_rect(popup), placed)
        check("end", emu.terminate(), 0)

        # A rectangle on no monitor (the monitor it was on is gone).
        conf = os.path.join(x.user_dirs()["config"], "TOVAK", "VXSIM", "CALCREST",
                            "kv770lt-emulator.conf")
        with open(conf) as f:
            text = f.read()
        width, height = placed[2] - placed[0], placed[3] - placed[1]
        for key, value in (("DISPPOS_X1", 5000), ("DISPPOS_Y1", 300), ("DISPPOS_X2", 5000 + width),
                           ("DISPPOS_Y2", 300 + height)):
            text = re.sub(rf"^{key}=.*$", f"{key}={value}", text, flags=re.M)
        with open(conf, "w") as f:
            f.write(text)
        emu, popup = restart(x, exe)
        left, top, right, bottom = x.frame_rect(popup)
        check("a rectangle on no monitor comes back onto one", right <= 1280 + 1024 and left >= 0, True)
        check("with its size", (right - left, bottom - top), (width, height))
        check("end", emu.terminate(), 0)


def set_values(x, values):
    """Writes profile values into the emulator's settings file (not running)."""
    conf = os.path.join(x.user_dirs()["config"], "TOVAK", "VXSIM", "CALCREST",
                        "kv770lt-emulator.conf")
    with open(conf) as f:
        text = f.read()
    for key, value in values.items():
        line = f"{key}={value}"
        text, found = re.subn(rf"^{key}=.*$", line, text, flags=re.M)
        if not found:
            text = text.rstrip("\n") + "\n" + line + "\n"
    with open(conf, "w") as f:
        f.write(text)


def stored(x, prefix):
    s = x.settings()
    return tuple(int(s.get(f"{prefix}_{k}", "0")) for k in ("X1", "Y1", "X2", "Y2"))


def size(rect):
    return rect[2] - rect[0], rect[3] - rect[1]


def display_ink(x, win):
    """The display as drawn below the toolbar band of the pop-up display:
    the box (left, top, right, bottom; client coordinates) of its dark
    pixels, the client's size, and the band's pixels themselves."""
    cx, cy, cw, ch = x.client_rect(win)
    shot = Shot(x)
    band = next(y for y in range(ch) if shot.pixel(cx + cw - 3, cy + y) == LCD_BACKGROUND)
    pixels = b"".join(shot.rgb[((cy + r) * shot.width + cx) * 3:((cy + r) * shot.width + cx + cw) * 3]
                      for r in range(band, ch))
    dark = [(c, r) for r in range(band, ch) for c in range(cw) if shot.dark(cx + c, cy + r)]
    if not dark:
        return None, (cw, ch), pixels
    return (min(c for c, _ in dark), min(r for _, r in dark), max(c for c, _ in dark),
            max(r for _, r in dark)), (cw, ch), pixels


LCD_BACKGROUND = (214, 227, 214)


def same_display(seen, want):
    """The display drawn whole at the same client size, pixel for pixel as
    `want` shows it."""
    (ink, client, pixels), (_, want_client, want_pixels) = seen, want
    return client == want_client and whole(ink, client) and pixels == want_pixels


def whole(ink, client):
    """The display drawn whole: ink, and none on the client's last row or column."""
    return ink is not None and ink[2] < client[0] - 1 and ink[3] < client[1] - 1


def qr_picture(x, win):
    """The side of the QR picture the window is fitted to (the client less
    its 40-pixel margins)."""
    _, _, cw, _ = x.client_rect(win)
    return cw - 80


def covered_buttons(frame, buttons):
    """The toolbar buttons (their middles, as `toolbar` finds them) that the
    frame rectangle covers any part of: a button is a 23 x 22 box."""
    return [(bx, by) for bx, by in buttons
            if frame[0] < bx + 12 and bx - 12 < frame[2] and frame[1] < by + 11 and by - 11 < frame[3]]


def drag_corner(x, popup, corner):
    """Drags the pop-up display's bottom-right frame corner to `corner` in
    six steps and holds it still there: the display is drawn while the
    button is down. Its frame rectangle and its display (display_ink) once
    the frame has been trimmed to the display after the drag."""
    r = x.frame_rect(popup)
    start_client = x.client_rect(popup)[2:]
    x.move_pointer(r[2] - 2, r[3] - 2)
    x.run(["xdotool", "mousedown", "1"])
    try:
        for step in range(1, 7):
            x.move_pointer(r[2] - 2 + (corner[0] - r[2]) * step // 6,
                           r[3] - 2 + (corner[1] - r[3]) * step // 6)
        _wait(lambda: x.client_rect(popup)[2:] != start_client, 10, "the frame to follow the drag")
        # A slow machine may still be taking in the last motions: the
        # size the drag came to is the one the frame keeps, button held.
        x.wait_still(popup, quiet=0.5)
        dragged = x.client_rect(popup)[2:]

        # Drawn at the dragged size, before the frame is trimmed to the
        # display: its background to the new corner, and dots beyond
        # the width it had.
        def drawn_live():
            cx, cy, cw, ch = x.client_rect(popup)
            if (cw, ch) != dragged:
                raise AssertionError(f"the frame went from {dragged} to {(cw, ch)} before the display was drawn")
            repainted = Shot(x).pixel(cx + cw - 3, cy + ch - 3) == LCD_BACKGROUND
            ink = display_ink(x, popup)[0]
            return repainted and ink is not None and ink[2] >= start_client[0]
        _wait(drawn_live, 10, "the display drawn while the frame is dragged", step=0.3)
        print("ok: the display is drawn while the frame is dragged")
    finally:
        x.run(["xdotool", "mouseup", "1"])
    x.wait_still(popup)  # the frame trimmed to the display once the drag has ended
    return x.frame_rect(popup), display_ink(x, popup)


def placement_key_log(exe, calc):
    """Where the key log opens: level with the main window's frame, stored as
    a frame rectangle, and there again; damaged rectangles."""
    with XSession.xvfb(1280, 1024) as x:
        emu = x.start_emulator(exe)
        main = emu.wait_for_window()
        area = x.work_area()

        x.key(main, "alt+t", "k")
        log = settled(x, "KeyLog")
        m, k = x.frame_rect(main), x.frame_rect(log)
        check("the key log opens level with the main window's frame, a pixel beside it",
              (k[0], k[1]), (m[2] + 1, m[1]))
        x.key(main, "alt+t", "k")
        window(x, "KeyLog", present=False)
        check("closed, it stores its frame rectangle", stored(x, "KEYLOGPOS"), k)
        x.key(main, "alt+t", "k")
        check("opened again, it is where it was", x.frame_rect(settled(x, "KeyLog")), k)
        x.key(main, "alt+t", "k")
        window(x, "KeyLog", present=False)
        check("the end", emu.terminate(), 0)

        # --- damaged rectangles ---------------------------------------------
        far = 2_000_000_000
        set_values(x, {"KEYLOGPOS_X1": -far, "KEYLOGPOS_Y1": -far, "KEYLOGPOS_X2": far,
                       "KEYLOGPOS_Y2": far, "M_DISPPOS_X1": 5000, "M_DISPPOS_Y1": 4000,
                       "M_DISPPOS_X2": 5400, "M_DISPPOS_Y2": 4700, "POPUPDISP": 0})
        emu = x.start_emulator(exe)
        main = emu.wait_for_window()
        m = x.frame_rect(main)
        check(f"a main window stored far off the screen opens inside the work area {area}: {m}",
              area[0] <= m[0] and area[1] <= m[1] and m[2] <= area[0] + area[2] and
              m[3] <= area[1] + area[3], True)
        x.key(main, "alt+t", "k")
        log = window(x, "KeyLog", timeout=5)
        x.wait_still(log)
        k = x.frame_rect(log)
        check(f"a damaged KEYLOGPOS: the key log shows at once, inside the work area: {k}",
              area[0] <= k[0] and area[1] <= k[1] and k[2] <= area[0] + area[2] and
              k[3] <= area[1] + area[3] and size(k)[0] > 100 and size(k)[1] > 60, True)
        check("the end", emu.terminate(), 0)


def placement_pop_up_and_qr(exe, calc):
    """Where the pop-up display and the QR window open and at what size: the
    pop-up display first beside the main window, or, with no room there,
    below its toolbar; drawn live while its frame is dragged and back at the
    size it had, drawn pixel for pixel as before, after a close and after a
    restart; the QR window back at the zoom it had, within a run and across
    one."""
    with XSession.xvfb(1280, 1024) as x:
        emu = x.start_emulator(exe)
        main = emu.wait_for_window()

        # --- the pop-up display ---------------------------------------------
        x.key(main, "1", "plus", "2", "Return")
        main_buttons = toolbar(x, main, 5)
        x.key(main, "alt+w", "p")
        popup = settled(x, POPUP)
        base = x.frame_rect(popup)
        m = x.frame_rect(main)
        check("the first time, it opens level with the main window's frame, a pixel beside it",
              (base[0], base[1]), (m[2] + 1, m[1]))
        check("and covers none of the main window's toolbar buttons",
              covered_buttons(base, main_buttons), [])
        # Two drags of the frame's corner, to sizes whose scale the width
        # and the height set: each a size at which a window fitted again
        # from its frame used to draw the dots a pixel apart.
        for grow in ((18, 36), (180, 60)):
            resized, drawn = drag_corner(x, popup, (base[2] + grow[0], base[3] + grow[1]))
            check(f"resized to {size(resized)}, the display is drawn whole", whole(*drawn[:2]),
                  True)
            x.key(main, "alt+w", "p")
            window(x, POPUP, present=False)
            check("closed, it stores its frame rectangle", stored(x, "DISPPOS"), resized)
            x.key(main, "alt+w", "p")
            popup = settled(x, POPUP)
            check("opened again, it has the size it had", x.frame_rect(popup), resized)
            check("and shows the same display, pixel for pixel",
                  same_display(display_ink(x, popup), drawn), True)

        # --- the QR window --------------------------------------------------
        x.key(main, "F1", "a")  # SHIFT Ans: the QR key
        qr = settled(x, QR)
        x.key(qr, "ctrl+f")  # Fit
        _wait(lambda: qr_picture(x, qr) > 300, 10, "Fit to enlarge the picture")
        x.wait_still(qr)
        fitted = qr_picture(x, qr)
        x.key(qr, "alt+F4")  # closed by the user
        window(x, QR, present=False)
        x.key(main, "Escape", "F1", "a")  # AC ends the QR display; the QR key again
        qr = settled(x, QR)
        check("closed by the user and opened again, the QR picture has the zoom it had",
              qr_picture(x, qr), fitted)
        check("the end", emu.terminate(), 0)

        # --- the next run ---------------------------------------------------
        emu = x.start_emulator(exe)
        main = emu.wait_for_window()
        popup = settled(x, POPUP)
        check("the next start opens the pop-up display at the size it had", x.frame_rect(popup),
              resized)
        x.key(main, "Escape", "F1", "a")
        qr = settled(x, QR)
        check("the first QR window of the run has the zoom stored at the end of the last",
              qr_picture(x, qr), fitted)
        x.key(main, "Escape", "1", "plus", "2", "Return")
        _wait(lambda: same_display(display_ink(x, popup), drawn), 10,
              "the same calculation drawn whole, as in the last run", step=0.3)
        print("ok: the same calculation is drawn whole, as in the last run")
        check("the end", emu.terminate(), 0)

    # --- no room beside the main window -------------------------------------
    with XSession.xvfb(700, 1024) as x:
        emu = x.start_emulator(exe)
        main = emu.wait_for_window()
        x.click(*toolbar(x, main, 5)[1])  # Fit: the main window fills the screen's height
        x.wait_still(main)
        m = x.frame_rect(main)
        assert 700 - m[2] < 200 and m[0] < 200, f"room beside the fitted main window: {m}"
        main_buttons = toolbar(x, main, 5)
        x.key(main, "alt+w", "p")
        p = x.frame_rect(settled(x, POPUP))
        check("with no room beside the main window, the pop-up display opens over it",
              m[0] <= p[0] and p[2] <= m[2], True)
        check("below its toolbar, covering none of its buttons", covered_buttons(p, main_buttons), [])
        check("the end", emu.terminate(), 0)


def main():
    kinds = {"qr": qr_window, "popup": popup_display, "placement-keylog": placement_key_log,
             "placement-popup-qr": placement_pop_up_and_qr,
             "two-monitors": lambda exe, calc: two_monitors(exe)}
    if len(sys.argv) != 4 or sys.argv[3] not in kinds:
        print(__doc__)
        return 2
    exe, calc, kind = sys.argv[1:4]
    kinds[kind](exe, calc)
    return 0


if __name__ == "__main__":
    run_drive(main)
