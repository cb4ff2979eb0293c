#!/usr/bin/env python3
"""The key log end to end, on the real program under Xvfb with openbox.

Opens the key log from the main toolbar, types part of a calculation on the
PC keyboard and clicks the rest on the face, selects all and copies with the
key log's toolbar, and reads every clipboard type back with xclip: the plain
text must be the key texts in order, the RTF must pass unrtf and show the
glyphs, the HTML must parse with Python's parser and carry the key font and
its size. Then fills the log to 1500 keys: one more key raises one question,
however many keys follow; "No" keeps the log, "Yes" empties it.

usage: keylog_e2e.py EMULATOR SOURCE_DIR SCREENSHOT_DIR
"""
import html.parser
import os
import subprocess
import sys

EMULATOR, SOURCE_DIR, SHOT_DIR = sys.argv[1:4]
sys.path.insert(0, os.path.join(SOURCE_DIR, "calcrest_t2", "layout"))
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "app"))
import keylayout  # noqa: E402  (the face's key rectangles, from the one key table)
from xsession import TITLE, XSession, run_drive, wait_for as _wait  # noqa: E402

SCREEN = (1280, 1024)
FACE_RIM = (28, 31, 36)
FACE_SIZE = (keylayout.FACE_WIDTH, keylayout.FACE_HEIGHT)
FONT_FACE = "kv-770LT Keys"
MAX_KEYS = 1500
TYPES = ["text/plain;charset=utf-8", "UTF8_STRING", "text/html", "text/rtf",
         "application/rtf", "HTML Format", "Rich Text Format"]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def wait_for(what, condition, timeout=20.0):
    return _wait(condition, timeout, what, step=0.1)


class Screen:
    """One screenshot, read as RGB pixels."""

    def __init__(self, env, name):
        path = os.path.join(SHOT_DIR, name)
        subprocess.run(["import", "-window", "root", path], env=env, check=True)
        self.rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"],
                                  capture_output=True, check=True).stdout

    def is_rim(self, x, y):
        return max(abs(a - b) for a, b in zip(self.pixel(x, y), FACE_RIM)) <= 8

    def pixel(self, x, y):
        at = (y * SCREEN[0] + x) * 3
        return tuple(self.rgb[at:at + 3])

    def ink_clusters(self, left, top, width, height, background):
        """Runs of columns holding pixels unlike the background: toolbar buttons."""
        def inked(x):
            return any(max(abs(a - b) for a, b in zip(self.pixel(x, y), background)) > 60
                       for y in range(top, top + height))
        clusters, start, gap = [], None, 0
        for x in range(left, left + width):
            if inked(x):
                if start is None:
                    start = x
                gap, end = 0, x
            elif start is not None:
                gap += 1
                if gap > 4:
                    clusters.append((start, end))
                    start = None
        if start is not None:
            clusters.append((start, end))
        return [((a + b) // 2, top + height // 2) for a, b in clusters]


class Session:
    """The program in an X session of its own (tests/app/xsession.py)."""

    def __init__(self, x):
        self.x = x
        self.env = x.env()
        self.app = x.start_emulator(EMULATOR)

    def run(self, *args, check=True):
        return subprocess.run(list(args), env=self.env, capture_output=True, check=check)

    def windows(self, title):
        return self.x.windows(title)

    def window(self, title):
        found = wait_for("a window titled " + title, lambda: self.windows(title))
        x, y, w, h = self.x.client_rect(found[0])
        return (found[0], x, y, w, h)

    def click(self, x, y):
        self.x.click(x, y)

    def activate(self, window_id):
        self.run("xdotool", "windowactivate", "--sync", window_id, check=False)

    def type(self, text, delay=20):
        self.run("xdotool", "type", "--delay", str(delay), text)

    def key(self, name):
        self.run("xdotool", "key", name)

    def clipboard(self, kind):
        out = self.run("xclip", "-o", "-selection", "clipboard", "-t", kind, check=False)
        return out.stdout if out.returncode == 0 else None


class FontRuns(html.parser.HTMLParser):
    """The font elements of an HTML text: (face, size, text) each."""

    def __init__(self):
        super().__init__()
        self.runs, self.open = [], None

    def handle_starttag(self, tag, attrs):
        if tag == "font":
            attrs = dict(attrs)
            self.open = [attrs.get("face"), attrs.get("size"), ""]

    def handle_endtag(self, tag):
        if tag == "font" and self.open:
            self.runs.append(tuple(self.open))
            self.open = None

    def handle_data(self, data):
        if self.open:
            self.open[2] += data


def font_runs(text):
    parser = FontRuns()
    parser.feed(text)
    parser.close()
    return parser.runs


def check_html(document, glyphs):
    runs = font_runs(document)
    if runs != [(FONT_FACE, "4", glyphs)]:
        fail("HTML font runs %r, want one run of %r in %s at size 4" % (runs, glyphs, FONT_FACE))


def check_cf_html(block, glyphs):
    if not block.endswith(b"\0"):
        fail("HTML Format block does not end in a 0 byte")
    text = block[:-1]
    header = dict(line.split(":", 1) for line in text.decode().split("\r\n")[1:7])
    offsets = {name: int(value) for name, value in header.items()}
    if offsets["EndHTML"] != len(text):
        fail("EndHTML %d, document %d bytes" % (offsets["EndHTML"], len(text)))
    if text[offsets["StartHTML"]:offsets["StartHTML"] + 6] != b"<HTML>":
        fail("StartHTML does not point at <HTML>")
    fragment = text[offsets["StartFragment"]:offsets["EndFragment"]].decode()
    if not (fragment.startswith("<div>") and fragment.endswith("</div>")):
        fail("the fragment offsets cut %r" % fragment)
    check_html(fragment, glyphs)
    check_html(text[offsets["StartHTML"]:].decode(), glyphs)


def check_rtf(rtf, glyphs, work):
    path = os.path.join(work, "keylog.rtf")
    with open(path, "wb") as f:
        f.write(rtf)
    out = subprocess.run(["unrtf", "--text", path], capture_output=True)
    if out.returncode != 0:
        fail("unrtf refused the RTF: %s" % out.stderr.decode(errors="replace"))
    shown = [line for line in out.stdout.decode().splitlines() if line and not line.startswith("#")]
    if glyphs not in "".join(shown):
        fail("unrtf shows %r, want the glyphs %r" % (shown, glyphs))
    fonts = subprocess.run(["unrtf", "--html", path], capture_output=True).stdout.decode()
    if FONT_FACE not in fonts:
        fail("unrtf finds no font %r" % FONT_FACE)


def main():
    with XSession.xvfb(*SCREEN) as x:
        run(Session(x), x.tmp)
    print("key log end to end: passed")
    return 0


def main_window(s, name):
    """The main window once its size holds still, with the top of its face."""
    win = s.app.wait_for_window()
    s.x.wait_painted(win)
    main_id, x, y, w, h = s.window(TITLE)
    shot = Screen(s.env, "keylog-e2e-%s.png" % name)
    # The face starts where the toolbar ends, at the first row of the rim
    # colour; its first row and first column are rim from edge to edge.
    face_top = next((row for row in range(y, y + h) if shot.is_rim(x, row)), None)
    if face_top is None:
        fail("no face found in the main window")
    face_w = next(n for n in range(w + 1) if n == w or not shot.is_rim(x + n, face_top))
    face_h = next(n for n in range(h + 1) if n == h or not shot.is_rim(x, face_top + n))
    return main_id, x, face_top, face_w / FACE_SIZE[0], face_h / FACE_SIZE[1], shot


def run(s, work):
    main_id, main_x, face_top, scale_x, _, shot = main_window(s, "start")
    bar_width = int(FACE_SIZE[0] * scale_x)
    toolbar = shot.ink_clusters(main_x, face_top - 26, bar_width, 22, shot.pixel(main_x + 3, face_top - 3))
    if not toolbar:
        fail("no toolbar buttons found on the main window")
    s.click(*toolbar[-1])  # the key log's button is the last one

    log_id, log_x, log_y, log_w, _ = s.window("KeyLog")
    s.activate(main_id)
    s.type("1+2")
    # The face fills the client area below the toolbar, at the scale the
    # window has now.
    main_id, main_x, face_top, scale_x, scale_y, _ = main_window(s, "keys")
    keys = {k.name: k for k in keylayout.load()}
    for name in ("MUL", "D3", "EQ", "ANS", "ON"):
        k = keys[name]
        s.click(main_x + int((k.x + k.width / 2) * scale_x),
                face_top + int((k.y + k.height / 2) * scale_y))
    glyphs, text = "1+2*3=aO", "1+2*3=Ans[ON]"

    log_shot = Screen(s.env, "keylog-e2e-log.png")
    buttons = log_shot.ink_clusters(log_x, log_y + 4, log_w, 22, log_shot.pixel(log_x + 2, log_y + 2))
    if len(buttons) != 5:
        fail("the key log shows %d toolbar buttons, want 5" % len(buttons))
    copy, select_all = buttons[0], buttons[1]

    def copy_all():
        s.click(*select_all)
        s.click(*copy)
        return s.clipboard("text/plain;charset=utf-8")

    wait_for("the copy of %r" % text, lambda: copy_all() == text.encode())
    offered = s.clipboard("TARGETS").decode().splitlines()
    missing = [t for t in TYPES if t not in offered]
    if missing:
        fail("clipboard types missing: %s (offered %s)" % (missing, offered))
    if s.clipboard("UTF8_STRING") != text.encode():
        fail("UTF8_STRING differs from the plain text")
    check_html(s.clipboard("text/html").decode(), glyphs)
    check_cf_html(s.clipboard("HTML Format"), glyphs)
    rtf = s.clipboard("text/rtf")
    if s.clipboard("application/rtf") != rtf or s.clipboard("Rich Text Format") != rtf + b"\0":
        fail("the RTF types differ")
    check_rtf(rtf, glyphs, work)

    # Fill the log, then keys beyond it: one question however many follow.
    s.activate(main_id)
    s.type("1" * (MAX_KEYS - len(glyphs)), delay=2)
    full = text + "1" * (MAX_KEYS - len(glyphs))
    wait_for("a full log", lambda: copy_all() == full.encode(), timeout=60)
    s.activate(main_id)
    s.type("111", delay=5)
    wait_for("the question", lambda: s.windows("Error"))
    if len(s.windows("Error")) != 1:
        fail("%d questions shown, want 1" % len(s.windows("Error")))
    Screen(s.env, "keylog-e2e-question.png")
    s.key("Escape")  # No
    wait_for("the question to close", lambda: not s.windows("Error"))
    wait_for("the log kept", lambda: copy_all() == full.encode())
    # The copy went through the program after the burst's keys: a second
    # question for the same burst would be showing by now.
    if s.windows("Error"):
        fail("a second question for one burst of keys")

    s.activate(main_id)
    s.type("1")
    wait_for("the question again", lambda: s.windows("Error"))
    s.key("Return")  # Yes, the default
    wait_for("the question to close", lambda: not s.windows("Error"))
    s.activate(main_id)
    s.type("2")
    wait_for("a log emptied and taking keys again", lambda: copy_all() == b"2")


if __name__ == "__main__":
    run_drive(main)
