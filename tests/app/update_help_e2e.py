#!/usr/bin/env python3
"""The real program on a real X server (Xvfb with openbox), its update check
pointed at a stand-in server on loopback that answers 1:
 - the notice shows once at start; ticking its box and OK stores OSUPDATE 0,
   and the next start sends no request;
 - the Help items hand the guide, the licence and the on-line manual to the
   opener (recorded through KV770LT_OPEN_LOG, so nothing is opened);
 - About shows and stores R_VER.

    update_help_e2e.py EMULATOR HELP_DIR WEB_HOST SCREENSHOT
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import XSession, read_lines, run_drive  # noqa: E402

MAIN = "kv-770LT Emulator"
NOTICE = "Auto Notification of Update"
ABOUT = "About kv-770LT Emulator"
REQUEST = re.compile(r"GET /API/check/os_check\?version=01\.00\.0000\.0000&app=Calcrest_Emulator"
                     r"&appsub=kv-770LT&lang=[a-z]{0,3}&os=02 HTTP/1\.1")
AGENT = re.compile(r"Calcrest_Emulator/1\.0\.0\.0; Linux [0-9]+\.[0-9]+")


def check(what, ok, got):
    if not ok:
        raise AssertionError(f"{what}: {got!r}")
    print(f"ok: {what}")


def update_server(x):
    port_file = os.path.join(x.tmp, "port")
    requests = os.path.join(x.tmp, "requests")
    open(requests, "w").close()
    server = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(__file__), "update_server.py"),
                               "--port-file", port_file, "--log", requests, "--max-seconds", "170"])
    x.procs.append(server)
    x.wait_lines(port_file, 1, what="the update server's port")
    return f"http://127.0.0.1:{read_lines(port_file)[0]}", requests


def first_start(x, exe, env, requests, opened, help_dir, web_host, shot):
    emu = x.start_emulator(exe, env)
    notice = x.wait_window(NOTICE, 30)
    main = emu.wait_for_window(30)
    lines = x.wait_lines(requests, 1, what="the update request")
    line, _, agent = lines[0].partition("\t")
    check("the request line", REQUEST.fullmatch(line), line)
    check("the user agent", AGENT.fullmatch(agent), agent)
    check("one notice", len(x.windows(NOTICE)) == 1, x.windows(NOTICE))

    # The box is before OK in the focus chain: tick it, then OK with Enter.
    x.key(notice, "shift+Tab", "space", "Return")
    x.wait_no_window(NOTICE)
    x.wait_setting("OSUPDATE", "0")

    x.key(main, "alt+h", "e", "alt+h", "l", "alt+h", "m")
    handed = x.wait_lines(opened, 3, what="three items handed to the opener")
    check("the Help items handed to the opener", handed == [
        f"file://{help_dir}/EmulatorUsersGuide.pdf",
        f"file://{help_dir}/License.rtf",
        f"https://{web_host}/manual/calc/"], handed)
    # The Help items went through the program after the notice: a second
    # check or notice would have shown by now.
    check("still one request", len(read_lines(requests)) == 1, read_lines(requests))
    check("no second notice", not x.windows(NOTICE), x.windows(NOTICE))

    x.key(main, "alt+h", "a")
    about = x.wait_window(ABOUT)
    x.wait_still(about)
    x.wait_painted(about)
    x.screenshot(shot)
    x.wait_setting("R_VER", lambda v: re.fullmatch(r".+ .+ [0-9a-f]{4}", v))
    x.key(about, "Escape")
    x.wait_no_window(ABOUT)
    check("the program ends by its close box", emu.close() == 0, emu.proc.returncode)


def second_start(x, exe, env, requests, opened):
    emu = x.start_emulator(exe, env)
    main = emu.wait_for_window(30)
    # A check is started while the window is made, before it shows: once an
    # item of the Help menu has been handled, one would have been sent.
    x.key(main, "alt+h", "l")
    x.wait_lines(opened, 4, what="the licence handed to the opener at the second start")
    check("no notice at the second start", not x.windows(NOTICE), x.windows(NOTICE))
    emu.close()
    check("no request at the second start", len(read_lines(requests)) == 1, read_lines(requests))


def main():
    exe, help_dir, web_host, shot = sys.argv[1:5]
    with XSession.xvfb(1280, 1024) as x:
        endpoint, requests = update_server(x)
        opened = os.path.join(x.tmp, "opened")
        env = {"KV770LT_UPDATE_ENDPOINT": endpoint, "KV770LT_OPEN_LOG": opened}
        first_start(x, exe, env, requests, opened, help_dir, web_host, shot)
        second_start(x, exe, env, requests, opened)
    print(f"update notice, Help items and About checked; screenshot in {shot}")
    return 0


if __name__ == "__main__":
    run_drive(main)
