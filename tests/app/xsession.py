"""A private X session for driving the real emulator: an X server on a free
display (Xvfb, or Xorg with the dummy driver for two monitors), the openbox
window manager, and the emulator with settings, state and runtime folders of
its own. Windows are inspected with xwininfo/xprop and driven with xdotool.

    with XSession.xvfb(1280, 1024) as x:
        emu = x.start_emulator(exe)
        win = emu.wait_for_window()
        print(x.frame_rect(win))

Every wait is on something the test can see (a window, a setting, a line of
a log the program writes) and names it when it times out. Each session has
its own display and window manager, so drives run side by side.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TITLE = "kv-770LT Emulator"
# Tests that cannot run here (no X server of the kind they need) exit with
# this code; CTest reports them as skipped.
SKIP = 77


class Skip(Exception):
    pass


def run_drive(main):
    """Ends the process with main()'s status, or with SKIP when main finds
    the drive cannot run here."""
    try:
        status = main()
    except Skip as why:
        print(f"skipped: {why}")
        status = SKIP
    sys.exit(status)


def _wait(predicate, timeout, what, step=0.05):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    raise AssertionError(f"timed out after {timeout} s waiting for {what}")


wait_for = _wait

# An allocation stack's frames inside the allocator itself.
_ALLOCATOR = re.compile(r"libsanitizer|asan_|__interceptor_|\bin (operator new|malloc|calloc|realloc)\b")
# A frame of code built here, with its source line.
_SOURCE_FRAME = re.compile(r"\s\S+\.(?:cpp|h|c):\d+")
# A frame in one of Qt's libraries, as the symbolizer shows it.
_QT_FRAME = re.compile(r"\(\S*/libQt6\w*\.so[^)]*\)\s*$")


def leak_reports(lines):
    """The direct leaks in LeakSanitizer's output: each as its lines, from
    "Direct leak of ..." to the last frame of its allocation stack."""
    blocks, block = [], None
    for line in lines:
        if line.startswith("Direct leak of "):
            block = [line]
            blocks.append(block)
        elif block is not None and re.match(r"\s+#\d+ ", line):
            block.append(line)
        else:
            block = None
    return blocks


def allocated_in_qt(block):
    """True when the code that asked for the block is Qt's: the first frame
    above the allocator lies in a Qt library. Qt is built without frame
    pointers, so a stack that enters it is cut there, and a block of Qt's own
    threads (which may still run as the program ends) shows no more than
    this. A block of ours shows our code right above the allocator, or (when
    Qt allocated it for our code) somewhere further up the stack."""
    frames = [line for line in block[1:] if not _ALLOCATOR.search(line)]
    ours = any(_SOURCE_FRAME.search(line) for line in frames)
    return bool(frames) and bool(_QT_FRAME.search(frames[0])) and not ours


def check(what, got, want):
    """One step of a drive: fails with what was seen, else says it held."""
    if got != want:
        raise AssertionError(f"{what}: got {got!r}, want {want!r}")
    print(f"ok: {what}: {got!r}")


def read_lines(path):
    """The lines of a file the program or a helper appends to; none while it
    does not exist."""
    try:
        with open(path, errors="replace") as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


class Emulator:
    def __init__(self, session, proc):
        self.session = session
        self.proc = proc

    def wait_for_window(self, timeout=20):
        def find():
            if self.proc.poll() is not None:
                raise AssertionError(f"the emulator ended with {self.proc.returncode} before its window appeared")
            out = self.session.run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"],
                                   check=False)
            ids = out.split()
            return ids[0] if ids else None
        win = _wait(find, timeout, "the emulator's window")
        self.session.wait_still(win)
        return win

    def own_windows(self):
        """The visible windows of this copy of the program with the main
        window's title (another copy's window does not count)."""
        return self.session.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                 str(self.proc.pid), "--name", f"^{TITLE}$"], check=False).split()

    def wait_for_own_window(self, timeout=20):
        def find():
            if self.proc.poll() is not None:
                raise AssertionError(f"the emulator ended with {self.proc.returncode} before its window appeared")
            return (self.own_windows() or [None])[0]
        return _wait(find, timeout, "the emulator's own window")

    @property
    def pid(self):
        return self.proc.pid

    def running(self):
        return self.proc.poll() is None

    def close(self, timeout=20):
        """Closes the main window as its close box does (a close request from
        the window manager) and waits for the program to end."""
        win = self.wait_for_window()
        self.session.run(["wmctrl", "-i", "-c", win])
        return self.wait_exit(timeout)

    def terminate(self, sig=signal.SIGTERM, timeout=20):
        self.proc.send_signal(sig)
        return self.wait_exit(timeout)

    def wait_exit(self, timeout=20):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise AssertionError("the emulator did not end")


class XSession:
    """An X server with openbox; use as a context manager."""

    def __init__(self, server_args, setup=None):
        self.tmp = tempfile.mkdtemp(prefix="kv-x-")
        self.procs = []
        self.display = None
        self._server_args = server_args
        self._setup = setup or []

    @classmethod
    def xvfb(cls, width, height):
        if not shutil.which("Xvfb"):
            raise Skip("Xvfb is not installed")
        return cls(["Xvfb", "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"])

    @classmethod
    def two_monitors(cls, left=(1280, 1024), right=(1024, 768)):
        """Xorg with the dummy driver: one desktop, two RandR monitors side by side."""
        xorg = shutil.which("Xorg") or "/usr/lib/xorg/Xorg"
        if not os.path.exists(xorg) or not os.path.isdir("/usr/lib/xorg/modules/drivers") or \
                not any(n.startswith("dummy_drv") for n in os.listdir("/usr/lib/xorg/modules/drivers")):
            raise Skip("Xorg with the dummy video driver is not installed")
        session = cls([], None)
        conf = os.path.join(session.tmp, "xorg.conf")
        with open(conf, "w") as f:
            f.write(_DUMMY_CONF % (left[0] + right[0], max(left[1], right[1])))
        session._server_args = [xorg, "-config", conf, "-logfile", os.path.join(session.tmp, "xorg.log"),
                                "-nolisten", "tcp", "-noreset"]
        session._setup = [
            ["xrandr", "--output", "DUMMY0", "--mode", f"{left[0]}x{left[1]}", "--pos", "0x0", "--primary"],
            ["xrandr", "--addmode", "DUMMY1", f"{right[0]}x{right[1]}"],
            ["xrandr", "--output", "DUMMY1", "--mode", f"{right[0]}x{right[1]}", "--pos", f"{left[0]}x0"],
        ]
        return session

    # --- life -------------------------------------------------------------

    def __enter__(self):
        for tool in ("openbox", "xdotool", "xwininfo", "xprop") + (("xrandr",) if self._setup else ()):
            if not shutil.which(tool):
                raise Skip(f"{tool} is not installed")
        # A server or window manager that cannot be reached on a loaded
        # machine is started again on another display, as a person would; the
        # program under test has not started yet.
        failures = []
        try:
            for attempt in range(3):
                failure = self._start(attempt)
                if failure is None:
                    return self
                failures.append(failure)
                print(f"note: the X session started again: {failure}", flush=True)
                self._stop()
        except BaseException:
            # No __exit__ follows a failed __enter__: the servers end here.
            self._stop()
            shutil.rmtree(self.tmp, ignore_errors=True)
            raise
        self.__exit__(None, None, None)
        raise AssertionError("the X session did not start: " + "; ".join(failures))

    def _start(self, attempt):
        """Starts the X server and openbox; what went wrong, or None."""
        server_log = os.path.join(self.tmp, f"xserver-{attempt}.log")
        read_end, write_end = os.pipe()
        try:
            with open(server_log, "w") as log:
                server = subprocess.Popen(self._server_args + ["-displayfd", str(write_end)],
                                          pass_fds=(write_end,), stdout=log, stderr=log)
        finally:
            os.close(write_end)
        self.procs.append(server)
        number = b""
        with os.fdopen(read_end, "rb") as r:
            while not number.endswith(b"\n"):
                chunk = r.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.__exit__(None, None, None)
            raise Skip(f"the X server {self._server_args[0]} did not start")
        self.display = ":" + number.decode().strip()

        def said(proc, path, what):
            state = "runs" if proc.poll() is None else f"ended with {proc.returncode}"
            with open(path, errors="replace") as f:
                return f"{what} on {self.display} {state}, it said: {f.read()[-2000:]!r}"

        def reachable():
            if server.poll() is not None:
                raise AssertionError("the X server ended")
            return self.run(["xprop", "-root", "-len", "0", "_NET_WORKAREA"], check=False,
                            returncode=True) == 0
        try:
            _wait(reachable, 20, "the X server to take a client")
        except AssertionError as error:
            return f"{error}; " + said(server, server_log, "the server")
        for command in self._setup:
            self.run(command)
        wm_log = os.path.join(self.tmp, f"openbox-{attempt}.log")
        with open(wm_log, "w") as log:
            wm = subprocess.Popen(["openbox"], env=self.env(), stdout=log, stderr=log)
        self.procs.append(wm)
        # openbox announces itself, then publishes the work area.
        for prop in ("_NET_SUPPORTING_WM_CHECK", "_NET_WORKAREA"):
            def published():
                if wm.poll() is not None:
                    raise AssertionError("openbox ended")
                # "NAME(TYPE) ..." once set, "NAME:  not found." before
                return prop + "(" in self.run(["xprop", "-root", prop], check=False)
            try:
                _wait(published, 30, "openbox's " + prop)
            except AssertionError as error:
                return f"{error}; " + said(wm, wm_log, "openbox") + "; " + \
                    said(server, server_log, "the server")
        return None

    def _stop(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        self.procs = []

    def __exit__(self, exc_type, *exc):
        if exc_type is not None:
            self._print_emulator_log()
        self._stop()
        ours = [] if exc_type is not None else self._our_leaks()
        if ours:
            self._print_emulator_log()
        shutil.rmtree(self.tmp, ignore_errors=True)
        if ours:
            raise AssertionError(f"the emulator leaked memory: {len(ours)} block(s) allocated by "
                                 "our code (its output above)")
        return False

    def _our_leaks(self):
        """The leaks LeakSanitizer reported for the emulator whose block was
        allocated by our code, not inside Qt."""
        path = os.path.join(self.tmp, "emulator.log")
        return [block for block in leak_reports(read_lines(path)) if not allocated_in_qt(block)]

    def _print_emulator_log(self):
        """What the emulator wrote, for a failure that would otherwise take it along."""
        path = os.path.join(self.tmp, "emulator.log")
        if os.path.exists(path):
            with open(path, errors="replace") as f:
                text = f.read()[-20000:]
            if text.strip():
                print("--- the emulator's output ---\n" + text, file=sys.stderr)

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        return env

    def run(self, command, check=True, returncode=False):
        """The command's output; its exit status instead with `returncode`."""
        result = subprocess.run(command, env=self.env(), capture_output=True, text=True, timeout=30)
        if check and result.returncode != 0:
            raise AssertionError(f"{' '.join(command)} failed: {result.stderr.strip()}")
        return result.returncode if returncode else result.stdout

    # --- the emulator ------------------------------------------------------

    def user_dirs(self):
        """The emulator's private folders; the same for every start in the session."""
        dirs = {name: os.path.join(self.tmp, name) for name in ("runtime", "config", "state", "home")}
        for name, path in dirs.items():
            os.makedirs(path, mode=0o700, exist_ok=True)
        return dirs

    def emulator_env(self, extra=None):
        """The environment the emulator starts with: this session's display
        and private folders, plus `extra` (a value of None removes the name)."""
        dirs = self.user_dirs()
        env = self.env()
        # No session bus: without an address the D-Bus library forks to look
        # for a launcher on every start, and under AddressSanitizer a child
        # forked while another thread held the allocator's lock hung before
        # its exec, and with it the window's first show.
        env.update(XDG_RUNTIME_DIR=dirs["runtime"], XDG_CONFIG_HOME=dirs["config"],
                   XDG_STATE_HOME=dirs["state"], HOME=dirs["home"], QT_QPA_PLATFORM="xcb",
                   DBUS_SESSION_BUS_ADDRESS="disabled:")
        for name, value in (extra or {}).items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def start_emulator(self, exe, env=None):
        env = self.emulator_env(env)
        if "ASAN_OPTIONS" in env:
            # The session judges the leak report when it ends (Qt's own
            # blocks are no failure of ours), not the exit status.
            env["LSAN_OPTIONS"] = env.get("LSAN_OPTIONS", "") + ":exitcode=0"
        log = open(os.path.join(self.tmp, "emulator.log"), "a")
        proc = subprocess.Popen([exe], env=env, stdout=log, stderr=log)
        self.procs.append(proc)
        return Emulator(self, proc)

    def settings_path(self):
        return os.path.join(self.user_dirs()["config"], "TOVAK", "VXSIM", "CALCREST",
                            "kv770lt-emulator.conf")

    def settings(self):
        """The emulator's profile values as a dict of strings."""
        path = self.settings_path()
        values = {}
        if os.path.exists(path):
            with open(path) as f:
                for line in f:
                    key, sep, value = line.strip().partition("=")
                    if sep:
                        values[key] = value
        return values

    def wait_setting(self, name, want, timeout=20):
        """Waits until the profile holds `name`; `want` is the value, or a
        test of it. Returns the value."""
        test = want if callable(want) else (lambda value: value == want)
        found = {}

        def holds():
            found["value"] = self.settings().get(name)
            return found["value"] is not None and test(found["value"])
        try:
            _wait(holds, timeout, f"the setting {name} to be {want!r}")
        except AssertionError as error:
            raise AssertionError(f"{error}; it is {found.get('value')!r}") from None
        return found["value"]

    def wait_lines(self, path, count, timeout=20, what=None):
        """Waits until the file has at least `count` lines; returns them all."""
        try:
            return _wait(lambda: len(read_lines(path)) >= count and read_lines(path), timeout,
                         what or f"{count} lines in {os.path.basename(path)}")
        except AssertionError as error:
            raise AssertionError(f"{error}; it holds {read_lines(path)!r}") from None

    def snapshot_files(self):
        folder = os.path.join(self.user_dirs()["state"], "kv-770LT")
        if not os.path.isdir(folder):
            return []
        # The single-instance lock and socket lie beside the memory file.
        return [os.path.join(folder, n) for n in os.listdir(folder)
                if not n.endswith((".lock", ".sock"))]

    # --- windows ---------------------------------------------------------

    def client_rect(self, win):
        """(left, top, width, height) of the window's client area on the desktop."""
        info = self.run(["xwininfo", "-id", win])
        get = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))
        return (get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"), get("Height"))

    def frame_extents(self, win):
        out = self.run(["xprop", "-id", win, "_NET_FRAME_EXTENTS"], check=False)
        m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
        return tuple(int(v) for v in m.groups()) if m else (0, 0, 0, 0)  # left, right, top, bottom

    def frame_rect(self, win):
        """(left, top, right, bottom) of the window with its frame, as the settings store it."""
        x, y, w, h = self.client_rect(win)
        left, right, top, bottom = self.frame_extents(win)
        return (x - left, y - top, x + w + right, y + h + bottom)

    def windows(self, title):
        """The ids of the visible windows of exactly that title."""
        return self.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
                        check=False).split()

    def wait_window(self, title, timeout=20):
        """The id of the first visible window of that title, once there is one."""
        return _wait(lambda: (self.windows(title) or [None])[0], timeout, f"a window titled {title!r}")

    def wait_no_window(self, title, timeout=20):
        _wait(lambda: not self.windows(title), timeout, f"the window titled {title!r} to close")

    def wait_painted(self, win, timeout=20):
        """Waits until the window shows a picture (more than a few colours),
        not the blank of a window mapped before its first paint."""
        png = os.path.join(self.tmp, "painted.png")

        def colours():
            if subprocess.run(["import", "-window", win, png], env=self.env(),
                              capture_output=True, timeout=30).returncode != 0:
                return False
            out = subprocess.run(["identify", "-format", "%k", png], capture_output=True,
                                 text=True, timeout=30).stdout.strip()
            return out.isdigit() and int(out) > 16
        _wait(colours, timeout, f"window {win} to be painted", step=0.2)

    def screenshot(self, path):
        """The whole screen into a PNG file."""
        self.run(["import", "-window", "root", path])
        return path

    def work_area(self):
        out = self.run(["xprop", "-root", "_NET_WORKAREA"])
        return tuple(int(v) for v in re.findall(r"\d+", out.split("=", 1)[1])[:4])

    def wait_still(self, win, quiet=0.8, timeout=15):
        """Waits until the window's rectangle has not changed for `quiet` seconds."""
        end = time.monotonic() + timeout
        last, since = None, time.monotonic()
        while time.monotonic() < end:
            now = (self.client_rect(win), self.frame_extents(win))
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return
            time.sleep(0.05)
        raise AssertionError("the window kept changing")

    def key(self, win, *keys):
        self.run(["xdotool", "windowactivate", "--sync", win])
        for k in keys:
            self.run(["xdotool", "key", "--clearmodifiers", k])
            time.sleep(0.15)

    def pointer(self):
        """(x, y) of the mouse pointer on the desktop."""
        out = self.run(["xdotool", "getmouselocation", "--shell"])
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"])

    def move_pointer(self, x, y):
        """Moves the mouse pointer and waits until the server has it there.
        xdotool's --sync waits for a motion, which a move to where the pointer
        already is never makes (it gives up after 15 s), so that one is left
        out."""
        if self.pointer() != (x, y):
            self.run(["xdotool", "mousemove", "--sync", str(x), str(y)])

    def click(self, x, y):
        self.move_pointer(x, y)
        self.run(["xdotool", "click", "1"])

    def drag(self, start, end, steps=6):
        self.move_pointer(*start)
        self.run(["xdotool", "mousedown", "1"])
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i // steps
            y = start[1] + (end[1] - start[1]) * i // steps
            self.move_pointer(x, y)
            time.sleep(0.05)
        time.sleep(0.6)  # held still, button down: the drag has not ended
        self.run(["xdotool", "mouseup", "1"])


_DUMMY_CONF = """
Section "ServerFlags"
  Option "DontVTSwitch" "true"
  Option "AllowMouseOpenFail" "true"
  Option "AutoAddDevices" "false"
EndSection
Section "Device"
  Identifier "card"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "card"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual %d %d
  EndSubSection
EndSection
"""
