#!/usr/bin/env python3
"""The real emulator under Xvfb and openbox, driven as a user drives it:
closing the main window while a modal dialog is shown, tool windows that
keep still while a dialog is shown yet close by their close box, where the
keyboard focus goes when a tool window opens or closes, the key-log-full
question answered from the keyboard, keys typed in a tool window, a save
that fails, and one copy per user.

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
from xsession import Skip, XSession, _wait, check, run_drive  # noqa: E402
from popup_qr_e2e import CALC_KEY, calc_run, shows, stored, toolbar  # noqa: E402

ABOUT = "About kv-770LT Emulator"
POPUP = "Pop-up Display"
KEYLOG = "KeyLog"
QR = "QR Code Display"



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


def open_key_log_full_question(x, main):
    """The key log filled to its last key; one more key asks whether to empty it."""
    x.key(main, "alt+t", "k")
    window(x, KEYLOG)
    x.run(["xdotool", "windowactivate", "--sync", main])
    x.run(["xdotool", "type", "--delay", "1", "1" * 1501])
    return window(x, "Error", timeout=60)


# The modal dialogs of the main window, and how a user brings each up.
MODAL_DIALOGS = [
    ("About", open_about),
    ("the key-log-full question", open_key_log_full_question),
]


def close_while_a_dialog_is_shown(x, exe):
    cases = [(dialog, close) for dialog in MODAL_DIALOGS[:1] for close in CLOSE_PATHS]
    cases += [(MODAL_DIALOGS[1], CLOSE_PATHS[1])]
    for place, ((dialog, open_dialog), (name, close)) in zip(range(200, 600, 60), cases):
        emu = x.start_emulator(exe)
        main = emu.wait_for_window()
        x.run(["xdotool", "windowmove", main, str(place), "40"])
        x.wait_still(main)
        moved = x.frame_rect(main)
        for path in x.snapshot_files():
            os.remove(path)
        shown = open_dialog(x, main)
        close(x, emu, main)
        check(f"{name} while {dialog} is shown ends the program", emu.wait_exit(20), 0)
        check(f"{name}: {dialog} is gone", x.run(["xwininfo", "-id", shown], check=False).find("IsViewable"), -1)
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
    ("dragged by its title bar", drag_title, (-150, 90)),
    ("its corner dragged", drag_corner, (40, 30)),
]


def frozen_tool_windows_keep_still(x, exe, dragged):
    """Both tool windows open, About shown: the one titled `dragged` keeps
    still under the user's drags until About is gone."""
    emu = x.start_emulator(exe)
    main = emu.wait_for_window()
    x.key(main, "alt+w", "p")
    popup = window(x, POPUP)
    x.wait_still(popup)
    x.run(["xdotool", "windowmove", popup, "700", "80"])
    x.key(main, "alt+t", "k")
    keylog = window(x, KEYLOG)
    x.run(["xdotool", "windowmove", keylog, "250", "700"])
    for win in (popup, keylog):
        x.wait_still(win)
    about = open_about(x, main)
    title, win = dragged, {POPUP: popup, KEYLOG: keylog}[dragged]
    for what, drag, (dx, dy) in FRAME_DRAGS:
        before = x.frame_rect(win)
        drag(x, win, dx, dy)
        x.wait_still(win)
        check(f"the {title} {what} while About is shown keeps its rectangle", x.frame_rect(win), before)
    x.run(["wmctrl", "-i", "-c", about])
    window(x, ABOUT, present=False)
    for what, drag, (dx, dy) in FRAME_DRAGS:
        before = x.frame_rect(win)
        drag(x, win, dx, dy)
        x.wait_still(win)
        check(f"once About is gone, the {title} {what} changes its rectangle",
              x.frame_rect(win) != before, True)
    emu.terminate()


def frozen_tool_windows_keep_still_pop_up_display(x, exe):
    frozen_tool_windows_keep_still(x, exe, POPUP)


def frozen_tool_windows_keep_still_key_log(x, exe):
    frozen_tool_windows_keep_still(x, exe, KEYLOG)


# --- the keyboard after a tool window opens or closes -------------------------

def focused(x):
    return x.run(["xdotool", "getwindowfocus"], check=False).strip()


def focus_settled(x, quiet=0.6, timeout=10):
    """The window that holds the keyboard once it has kept it a moment."""
    end = time.monotonic() + timeout
    last, since = None, time.monotonic()
    while time.monotonic() < end:
        now = focused(x)
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return now
        time.sleep(0.05)
    raise AssertionError("the keyboard focus kept moving")


class Calculator:
    """Keys typed wherever the keyboard is, and what the calculator must show
    after them (calc-run, the headless calculator, says)."""

    def __init__(self, x, calc, main):
        self.x, self.calc, self.main, self.typed = x, calc, main, []
        self.popup = None

    def type_after(self, path, key):
        holder = focus_settled(self.x)
        name = self.x.run(["xdotool", "getwindowname", holder], check=False).strip()
        check(f"after {path} the calculator has the keyboard", name, TITLE_MAIN)
        self.x.run(["xdotool", "key", "--clearmodifiers", key])
        self.typed.append({"plus": "+"}.get(key, key))
        if self.popup:
            self.shown(f"after {path} the key {key} reaches the calculator")

    def shown(self, what):
        rows, _ = calc_run(self.calc, " ".join(self.typed))
        _wait(lambda: shows(self.x, self.popup, rows), 10, what, step=0.3)
        print(f"ok: {what}")


TITLE_MAIN = "kv-770LT Emulator"


def place(x, title, left, top):
    win = window(x, title)
    x.wait_still(win)
    x.run(["xdotool", "windowmove", win, str(left), str(top)])
    x.wait_still(win)
    return win


def calculator_with_pop_up_display(x, exe, calc):
    """The program with its pop-up display open from the main toolbar, at a
    place of its own; the calculator, and the main toolbar's buttons."""
    emu = x.start_emulator(exe)
    main = emu.wait_for_window()
    main_bar = toolbar(x, main, 5)  # Normal, Fit, Pop-up Display, Capture, KeyLog
    c = Calculator(x, calc, main)
    x.click(*main_bar[2])
    c.popup = place(x, POPUP, 700, 80)
    return emu, c, main_bar


def keyboard_stays_with_the_calculator_toolbars(x, exe, calc):
    """Tool windows opened and closed by the buttons of both toolbars."""
    emu, c, main_bar = calculator_with_pop_up_display(x, exe, calc)
    c.type_after("the pop-up display opened from the main toolbar", "1")

    # Measured while no button is checked: a checked one has a band of its own.
    popup_keylog_button = toolbar(x, c.popup, 2)[1]
    x.click(*popup_keylog_button)
    place(x, KEYLOG, 300, 700)
    c.type_after("the key log opened from the pop-up display's button", "2")
    x.click(*popup_keylog_button)
    window(x, KEYLOG, present=False)
    c.type_after("the key log closed from the pop-up display's button", "3")

    x.click(*main_bar[4])
    place(x, KEYLOG, 300, 700)
    c.type_after("the key log opened from the main toolbar", "plus")
    x.click(*main_bar[4])
    window(x, KEYLOG, present=False)
    c.type_after("the key log closed from the main toolbar", "4")
    emu.terminate()


def keyboard_stays_with_the_calculator_menus_and_close_boxes(x, exe, calc):
    """Tool windows opened from the menu and closed by their close boxes,
    one of them while it holds the keyboard."""
    emu, c, _ = calculator_with_pop_up_display(x, exe, calc)
    main = c.main
    x.key(main, "alt+t", "k")
    keylog = place(x, KEYLOG, 300, 700)
    c.type_after("the key log opened with Alt+T, K", "5")

    # The user puts the keyboard into the key log, then closes the pop-up
    # display by its close box.
    kx, ky, kw, kh = x.client_rect(keylog)
    x.click(kx + kw // 2, ky + kh * 3 // 4)
    _wait(lambda: focused(x) == keylog, 10, "the key log to take the keyboard")
    close_box(x, c.popup)
    window(x, POPUP, present=False)
    c.popup = None
    c.type_after("the pop-up display closed by its close box", "6")

    x.key(main, "alt+w", "p")
    c.popup = place(x, POPUP, 700, 80)
    c.shown("the key typed while the pop-up display was closed reached the calculator")
    c.type_after("the pop-up display opened from the menu", "7")

    close_box(x, keylog)
    window(x, KEYLOG, present=False)
    c.type_after("the key log closed by its close box", "8")
    emu.terminate()


# --- tool windows closed while a modal dialog is shown --------------------------

# The tool windows, how a user opens each, and the profile value of its place.
TOOL_WINDOWS = [
    (POPUP, lambda x, main: x.key(main, "alt+w", "p"), "DISPPOS"),
    (KEYLOG, lambda x, main: x.key(main, "alt+t", "k"), "KEYLOGPOS"),
    (QR, lambda x, main: x.key(main, "1", "plus", "2", "Return", "F1", "a"), "QRPOS"),  # SHIFT Ans
]


def tool_windows_close_while_a_dialog_is_shown(x, exe):
    emu = x.start_emulator(exe)
    main = emu.wait_for_window()
    closed_at = {}
    wins = {}
    for (title, open_tool, _), left in zip(TOOL_WINDOWS, (620, 260, 900)):
        open_tool(x, main)
        wins[title] = place(x, title, left, 560)
    about = open_about(x, main)
    for title, _, _ in TOOL_WINDOWS:
        closed_at[title] = x.frame_rect(wins[title])
        x.run(["wmctrl", "-i", "-c", wins[title]])
        window(x, title, present=False)
        print(f"ok: the window manager's close closes the {title} while About is shown")
        check(f"with the {title} closed, About is still shown", window(x, ABOUT), about)
        _wait(lambda: focused(x) == about, 10, f"About to keep the keyboard once the {title} closed")
    x.run(["wmctrl", "-i", "-c", about])
    window(x, ABOUT, present=False)
    check("the program runs on", emu.running(), True)
    check("the program ends on SIGTERM", emu.terminate(), 0)
    for title, _, prefix in TOOL_WINDOWS:
        check(f"the {title}'s place at its close is kept", stored(x, prefix), closed_at[title])

    # The key log closed under the question whether to empty it, which then
    # gets its answer.
    emu = x.start_emulator(exe)
    main = emu.wait_for_window()
    question = open_key_log_full_question(x, main)
    keylog = window(x, KEYLOG)
    x.run(["wmctrl", "-i", "-c", keylog])
    window(x, KEYLOG, present=False)
    print("ok: the window manager's close closes the full key log while the question is shown")
    x.key(question, "Return")
    window(x, "Error", present=False)
    check("answered after the key log closed, the program runs on", emu.running(), True)
    check("and ends on SIGTERM", emu.terminate(), 0)


# --- the key-log-full question answered from the keyboard --------------------

def key_log_question_answered_by_the_focused_button(x, exe):
    """Tab to No and Enter keeps the full key log, so the next key asks
    again; Enter on Yes empties it, and it then holds only the keys after."""
    emu = x.start_emulator(exe)
    main = emu.wait_for_window()
    question = open_key_log_full_question(x, main)
    x.key(question, "Tab", "Return")
    window(x, "Error", present=False)
    x.key(main, "2")
    question = window(x, "Error")
    print("ok: Tab to No and Enter keep the full key log: the next key asks again")
    x.key(question, "Return")
    window(x, "Error", present=False)
    x.key(main, "3")
    x.key(window(x, KEYLOG), "ctrl+a", "ctrl+c")
    copied = _wait(lambda: clipboard_text(x).strip(), 10, "the key log's keys on the clipboard")
    check("Enter on Yes empties the key log: it holds the key typed after", copied, "3")
    check("the program ends on SIGTERM", emu.terminate(), 0)


# --- keys typed in a tool window ---------------------------------------------

def clipboard_text(x):
    return x.run(["xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"], check=False)


def click_text(x, win):
    """Clicks into the lower part of the window, below its toolbar."""
    cx, cy, cw, ch = x.client_rect(win)
    x.click(cx + cw // 2, cy + ch * 3 // 4)
    _wait(lambda: focused(x) == win, 10, "the clicked window to take the keyboard")


def keys_typed_in_a_tool_window(x, exe, calc):
    emu = x.start_emulator(exe)
    main = emu.wait_for_window()
    c = Calculator(x, calc, main)
    x.key(main, "alt+w", "p")
    c.popup = place(x, POPUP, 700, 80)
    x.key(main, "alt+t", "k")
    keylog = place(x, KEYLOG, 300, 700)

    def typed(keys):
        for key in keys:
            x.run(["xdotool", "key", "--clearmodifiers", key])
            c.typed.append(CALC_KEY.get(key, key))

    # Where the user types, and the calculator's keys typed there.
    for where, win, keys in ((KEYLOG, keylog, ("1", "plus", "2")),
                             (POPUP, c.popup, ("asterisk", "3", "Return"))):
        click_text(x, win)
        typed(keys)
        c.shown(f"the keys typed in the {where} reach the calculator")
    x.key(main, "Escape")
    c.typed.append("AC")
    c.shown("Esc typed in the main window reaches the calculator")

    click_text(x, keylog)
    typed(("4", "plus", "5", "Return"))
    c.shown("keys typed in the key log after a click reach it")
    check("the key log keeps the keyboard while calculator keys are typed in it", focused(x), keylog)
    # The key log's own keys: the caret, select all, copy. Reaching the
    # calculator, each would change what it shows (Left edits the sum again,
    # A is Ans, Ctrl+C captures the display).
    for key in ("Left", "Home", "ctrl+a", "ctrl+c"):
        x.run(["xdotool", "key", "--clearmodifiers", key])
    copied = _wait(lambda: clipboard_text(x), 10, "the key log's selection on the clipboard")
    check("Ctrl+A, Ctrl+C in the key log copy its keys as text", "4" in copied and "5" in copied, True)
    c.shown("the key log's own keys leave the calculator as it was")
    emu.terminate()


# --- a save that fails -------------------------------------------------------

def emulator_log(x):
    path = os.path.join(x.tmp, "emulator.log")
    if not os.path.exists(path):
        return ""
    with open(path, errors="replace") as f:
        return f.read()


def block_saves(x):
    """A file where each folder of the saved data belongs: nothing can be
    written there. Returns the folders and how to put them back."""
    dirs = x.user_dirs()
    folders = [os.path.join(dirs["config"], "TOVAK", "VXSIM", "CALCREST"), os.path.join(dirs["state"], "kv-770LT")]
    for folder in folders:
        os.rename(folder, folder + ".kept")
        with open(folder, "w") as f:
            f.write("in the way\n")

    def unblock():
        for folder in folders:
            os.remove(folder)
            os.rename(folder + ".kept", folder)
    return folders, unblock


# How the window is closed, and whether a person is there to be told.
SAVE_FAILURE_CLOSES = [
    ("its close box", lambda x, emu, main: close_box(x, main), True),
    ("SIGTERM", lambda x, emu, main: emu.proc.send_signal(signal.SIGTERM), False),
]


def failed_saves_are_told(x, exe):
    for name, close, person in SAVE_FAILURE_CLOSES:
        emu = x.start_emulator(exe)
        main = emu.wait_for_window()
        log_before = len(emulator_log(x))
        folders, unblock = block_saves(x)
        try:
            close(x, emu, main)
            if person:
                box = _wait(lambda: [w for w in windows(x, TITLE_MAIN) if w != main], 20,
                            "a message box once the window is gone")[0]
                check(f"closed by {name} with saves failing, the main window is gone first",
                      windows(x, TITLE_MAIN), [box])
                x.key(box, "Return")
            code = emu.wait_exit(20)
        finally:
            unblock()
        check(f"closed by {name} with saves failing, the program ends", code, 0)
        said = emulator_log(x)[log_before:]
        for what, folder in zip(("settings", "calculator memory"), folders):
            lines = [line for line in said.splitlines()
                     if f"the {what} could not be saved to {folder}/" in line and "Not a directory" in line]
            check(f"closed by {name}: standard error names the {what} file and the reason", len(lines) >= 1, True)
        if not person:
            check(f"closed by {name}: no message box", windows(x, TITLE_MAIN), [])


# --- one copy per user ------------------------------------------------------

def hidden(x, win):
    return "_NET_WM_STATE_HIDDEN" in x.run(["xprop", "-id", win, "_NET_WM_STATE"], check=False)


def one_copy_whatever_the_runtime_folder(x, exe):
    emu = x.start_emulator(exe)
    main = emu.wait_for_window()
    other_tmp = os.path.join(x.tmp, "other-tmp")
    os.makedirs(other_tmp, mode=0o700, exist_ok=True)
    starts = [
        ("another XDG_RUNTIME_DIR", {"XDG_RUNTIME_DIR": os.path.join(x.tmp, "other-run")}),
        ("no XDG_RUNTIME_DIR (env -u) and another TMPDIR", {"XDG_RUNTIME_DIR": None, "TMPDIR": other_tmp}),
    ]
    for what, change in starts:
        x.run(["xdotool", "windowminimize", main])
        _wait(lambda: hidden(x, main), 10, "the window to be minimized")
        for value in change.values():
            if value is not None:
                os.makedirs(value, mode=0o700, exist_ok=True)
        # Started as the first copy is: its output in the session's log, and
        # under AddressSanitizer a leak inside Qt is no failure of its own.
        second = x.start_emulator(exe, change)
        try:
            code = second.proc.wait(30)
        except subprocess.TimeoutExpired:
            second.proc.kill()
            second.proc.wait()
            raise AssertionError(f"a second start with {what} runs as a second copy")
        check(f"a second start with {what} ends", code, 0)
        _wait(lambda: not hidden(x, main) and x.run(["xdotool", "getactivewindow"], check=False).strip() == main,
              10, "the first copy's window to come to the front")
        print(f"ok: a second start with {what} brings the first copy's window to the front")
        check(f"after a second start with {what}, one main window", len(windows(x, TITLE_MAIN)), 1)
    check("the first copy runs on and ends on SIGTERM", emu.terminate(), 0)


PARTS = {part.__name__: part for part in (
    close_while_a_dialog_is_shown, frozen_tool_windows_keep_still_pop_up_display,
    frozen_tool_windows_keep_still_key_log,
    keyboard_stays_with_the_calculator_toolbars,
    keyboard_stays_with_the_calculator_menus_and_close_boxes, one_copy_whatever_the_runtime_folder,
    failed_saves_are_told, tool_windows_close_while_a_dialog_is_shown,
    keys_typed_in_a_tool_window, key_log_question_answered_by_the_focused_button)}


def main():
    """modal_focus_e2e.py EMULATOR CALC_RUN [PART]: every part, or the one named."""
    exe, calc = sys.argv[1:3]
    names = sys.argv[3:] or list(PARTS)
    for tool in ("wmctrl", "xclip"):
        if not shutil.which(tool):
            raise Skip(f"{tool} is not installed")
    # Each part starts from nothing kept: no settings, no calculator memory.
    for name in names:
        part = PARTS[name]
        with XSession.xvfb(1280, 1024) as x:
            part(x, *(exe, calc)[:part.__code__.co_argcount - 1])
    return 0


if __name__ == "__main__":
    run_drive(main)
