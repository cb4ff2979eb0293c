#!/usr/bin/env python3
"""The real program under Xvfb and openbox, its update check pointed at a
server on loopback that takes the request and never answers: a close request
from the window manager while the check waits ends the program, and the
request's connection is closed, not left half-open.

    silent_update_close_e2e.py EMULATOR
"""

import os
import socket
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import XSession, check, run_drive, wait_for  # noqa: E402


class SilentServer:
    """Accepts connections on 127.0.0.1, reads what comes, answers nothing."""

    def __init__(self):
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(4)
        self.port = self.sock.getsockname()[1]
        self.received = b""
        self.closed = 0
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            threading.Thread(target=self._read, args=(conn,), daemon=True).start()

    def _read(self, conn):
        with conn:
            while True:
                data = conn.recv(4096)
                if not data:
                    self.closed += 1
                    return
                self.received += data


def main():
    exe = sys.argv[1]
    server = SilentServer()
    with XSession.xvfb(1280, 1024) as x:
        emu = x.start_emulator(exe, {"KV770LT_UPDATE_ENDPOINT": f"http://127.0.0.1:{server.port}"})
        win = emu.wait_for_window(30)
        wait_for(lambda: b"\r\n\r\n" in server.received, 20, "the update request at the server")
        x.run(["wmctrl", "-i", "-c", win])
        # A guard against a program that hangs, not a measure of its speed.
        check("the program ends while the server is silent", emu.wait_exit(60), 0)
        wait_for(lambda: server.closed == 1, 20, "the request's connection closed")
        print("ok: the request's connection was closed")
    return 0


if __name__ == "__main__":
    run_drive(main)
