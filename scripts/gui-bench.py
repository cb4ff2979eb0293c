#!/usr/bin/env python3
"""The window's speed as a user feels it, on the built program under Xvfb with
openbox: start-up to the window mapped (against a minimal Qt window of the
same size, built by the project), CPU at idle (at the start, with the cursor
blinking, and after the lines, with a result shown), the heavy lines from
the press of "=" to the result drawn (against the pure simulation time of
that key in the firmware key bench), and the time to close.

    scripts/gui-bench.py [BUILD_DIR] [--runs N] [--idle SECONDS] [--window WxH]
                         [--program-dir DIR] [--start-up-runs N] [--start-up-only]

Needs Xvfb and openbox (scripts/install-deps.sh). Prints Markdown tables, as
docs/performance.md shows them: the median of N runs (default 5), each on a
fresh profile and snapshot, with the smallest and largest in brackets; the
start-up and the exit from their own runs (default 15), the emulator and the
minimal window taking turns.
--start-up-only leaves out the runs with the lines and the idle CPU.
The start-up runs also say when the window first showed its complete
picture (gui-bench reads the window's pixels as it is mapped and at each
repaint), whether its first mapped frame was already that picture, and how
many repaints changed no pixel.
--window starts the emulator at that outer size (a stored window rectangle)
instead of its Normal size. --program-dir takes the emulator and the key
bench from another build (an older one, to compare); gui-bench and the
reference window always come from BUILD_DIR. The key bench runs right after each run of the
emulator, so that a line's ratio compares two figures taken under the same
load. Not a test: the figures follow the machine and its load.
"""
import argparse
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# (name, the keys typed in the window as X keysyms, the same line's name in
# the firmware key bench); the last key of each is the timed one.
LINES = [
    ("√ nested 97 times of 3 =", "r*97 3 equal", "√ nested 97 times of 3 ="),
    ("cos nested 59 times of 1 = (radians)", "F3 2 Escape c*59 1 equal",
     "cos nested 59 times of 1 (radians)"),
    ("7 x-root 1234.5 =", "Escape 7 F1 asciicircum 1 2 3 4 period 5 equal", "7 x-root 1234.5"),
]


def start_x():
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                             "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=[write_fd], stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        display = ":" + f.readline().strip()
    env = dict(os.environ, DISPLAY=display)
    wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    # Ready once it names itself to the clients.
    for _ in range(100):
        if subprocess.run(["wmctrl", "-m"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0:
            break
        time.sleep(0.05)
    return display, [wm, xvfb]


def store_window(home, window):
    """The profile of a user who left the window at this outer size."""
    if not window:
        return
    width, height = (int(v) for v in window.split("x"))
    folder = os.path.join(home, "config", "TOVAK", "VXSIM", "CALCREST")
    os.makedirs(folder)
    with open(os.path.join(folder, "kv770lt-emulator.conf"), "w") as f:
        f.write("[kv-770LT]\nM_DISPPOS_X1=0\nM_DISPPOS_Y1=0\n"
                f"M_DISPPOS_X2={width}\nM_DISPPOS_Y2={height}\n")


def private_env(display, home):
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    return dict(os.environ, DISPLAY=display, HOME=home, XDG_RUNTIME_DIR=runtime,
                XDG_CONFIG_HOME=os.path.join(home, "config"),
                XDG_STATE_HOME=os.path.join(home, "state"), QT_QPA_PLATFORM="xcb")


def gui_bench(build, env, args):
    out = subprocess.run([str(build / "bin" / "gui-bench")] + args, env=env, check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    figures = {}
    for line in out.splitlines():
        words = line.split()
        if words[0] == "line":
            figures[words[1]] = float(words[3])
        elif words[0] in ("mapped-at", "settled-at"):
            figures[words[0]] = (int(words[1]), int(words[2]))
        elif words[0] == "unchanged-repaint-ms":
            figures.setdefault("unchanged", []).append(float(words[1]))
        elif words[0] == "window":
            figures["window"] = words[1]
        else:
            figures[words[0]] = float(words[1])
    return figures


def emulator_run(build, programs, display, idle, window):
    with tempfile.TemporaryDirectory() as home:
        store_window(home, window)
        args = ["--idle", str(idle), "--idle-after", str(idle)]
        for i, (_, keys, _) in enumerate(LINES):
            args += ["--line", f"L{i}={keys}"]
        return gui_bench(build, private_env(display, home),
                         args + ["--", str(programs / "kv770lt-emulator")])


def reference_run(build, display, size):
    with tempfile.TemporaryDirectory() as home:
        width, height = size.split("x")
        return gui_bench(build, private_env(display, home),
                         ["--settle", "0.6", "--",
                          str(build / "bin" / "gui-bench-reference"), width, height])


def start_up_runs(build, programs, display, size, runs, window):
    """Start-up and exit alone, the emulator and the minimal window taking
    turns, so that both see the same load. The emulator keeps its profile
    from run to run, so that every start but the first restores the
    calculator's memory, as a user's does."""
    emulator, reference = [], []
    with tempfile.TemporaryDirectory() as home:
        store_window(home, window)
        for _ in range(runs):
            emulator.append(gui_bench(build, private_env(display, home),
                                      ["--settle", "0.6", "--",
                                       str(programs / "kv770lt-emulator")]))
            shutil.rmtree(os.path.join(home, "runtime"))
            reference.append(reference_run(build, display, size))
    return emulator, reference


def first_size(build, programs, display, window):
    """The emulator window's size, from a start of its own."""
    with tempfile.TemporaryDirectory() as home:
        store_window(home, window)
        return gui_bench(build, private_env(display, home),
                         ["--settle", "0.3", "--", str(programs / "kv770lt-emulator")])["window"]


def simulation_ms(programs):
    """Each line's last key in the firmware key bench, without a window or a
    host: its instructions at the simulator's speed on that sequence, in ms."""
    out = subprocess.run([str(programs / "firmware_calc_key_bench")], check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    times = {}
    for row in out.splitlines()[1:]:
        # The name may hold spaces: the figures are the last seven columns.
        fields = row.split()
        if len(fields) >= 8:
            times[" ".join(fields[:-7])] = int(fields[-6]) / float(fields[-4]) / 1000
    return times


def spread(values, digits=1):
    m = statistics.median(values)
    return f"{m:.{digits}f} [{min(values):.{digits}f}–{max(values):.{digits}f}]"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle", type=float, default=20)
    parser.add_argument("--window", default="")
    parser.add_argument("--program-dir", default="")
    parser.add_argument("--start-up-runs", type=int, default=15)
    parser.add_argument("--start-up-only", action="store_true",
                        help="only the start-up and exit runs, at the Normal size (or --window)")
    options = parser.parse_args()
    build = pathlib.Path(options.build).resolve()
    programs = pathlib.Path(options.program_dir or build / "bin").resolve()

    display, servers = start_x()
    try:
        emulator = []
        for _ in range(0 if options.start_up_only else options.runs):
            emulator.append(emulator_run(build, programs, display, options.idle, options.window))
            simulation = simulation_ms(programs)
            for i, (_, _, bench_name) in enumerate(LINES):
                emulator[-1][f"S{i}"] = simulation[bench_name]
        size = emulator[0]["window"] if emulator else first_size(build, programs, display,
                                                                  options.window)
        started, reference = start_up_runs(build, programs, display, size,
                                           options.start_up_runs, options.window)
    finally:
        for process in servers:
            process.terminate()
            process.wait()

    def column(runs, key):
        return [r[key] for r in runs if key in r]

    mapped = statistics.median(column(started, "startup-mapped-ms"))
    reference_mapped = statistics.median(column(reference, "startup-mapped-ms"))
    print(f"Window {size}; start-up and exit: {options.start_up_runs} runs each, taking turns; "
          f"the rest: {options.runs} runs. Median [smallest–largest]; a line's ratio and "
          "difference per run.\n")
    print("| measure | emulator | minimal Qt window |")
    print("|---|---|---|")
    print(f"| start to window mapped, ms | {spread(column(started, 'startup-mapped-ms'))} | "
          f"{spread(column(reference, 'startup-mapped-ms'))} |")
    print(f"| start-up ratio (medians) | {mapped / reference_mapped:.2f} | 1 |")
    print(f"| start to first drawn, ms | {spread(column(started, 'startup-drawn-ms'))} | "
          f"{spread(column(reference, 'startup-drawn-ms'))} |")
    complete = statistics.median(column(started, "startup-complete-ms"))
    reference_complete = statistics.median(column(reference, "startup-complete-ms"))
    print(f"| start to the complete picture on the screen, ms | "
          f"{spread(column(started, 'startup-complete-ms'))} | "
          f"{spread(column(reference, 'startup-complete-ms'))} |")
    print(f"| complete-picture ratio (medians) | {complete / reference_complete:.2f} | 1 |")
    print(f"| memory 0.6 s after the first picture (VmRSS), MB | "
          f"{spread([kb / 1024 for kb in column(started[1:], 'settled-rss-kb')])} | "
          f"{spread([kb / 1024 for kb in column(reference, 'settled-rss-kb')])} |")
    for runs, who in ((started, "emulator"), (reference, "minimal")):
        # Whole as the complete picture is: up to a cursor caught in the other
        # phase of its blink.
        whole = sum(1 for r in runs if r.get("startup-complete-frame") == 0)
        exact = sum(1 for r in runs if r.get("mapped-frame-differing-percent", 100) == 0)
        unchanged = [t for r in runs for t in r.get("unchanged", [])]
        # The program's own first paint after the mapping repaints what the
        # server showed; a later one with the same pixels is work for nothing.
        late = [t for r in runs for t in r.get("unchanged", [])
                if t > r.get("startup-mapped-ms", 0) + 100]
        print(f"| {who}: runs whose first mapped frame is the whole picture (pixel for pixel) | "
              f"{whole} of {len(runs)} ({exact}) | |")
        print(f"| {who}: repaints with unchanged pixels per run (more than 100 ms after the "
              "mapping) | "
              f"{len(unchanged) / len(runs):.1f} ({len(late) / len(runs):.1f}) | |")
    for key, what in (("idle", "cursor blinking"), ("idle-after", "a result shown")):
        if not emulator:
            break
        print(f"| idle CPU over {options.idle:.0f} s, {what}, % of a core | "
              f"{spread(column(emulator, key + '-cpu-percent'), 3)} | |")
        print(f"| idle context switches per s, {what} | "
              f"{spread(column(emulator, key + '-switches-per-s'))} | |")
    print(f"| close to window gone, ms | {spread(column(started, 'exit-window-gone-ms'))} | "
          f"{spread(column(reference, 'exit-window-gone-ms'))} |")
    print(f"| close to process ended, ms | {spread(column(started, 'exit-ms'))} | "
          f"{spread(column(reference, 'exit-ms'))} |")
    if not emulator:
        return 0
    print(f"| close to process ended after the lines, ms | {spread(column(emulator, 'exit-ms'))} "
          "| |")
    print()
    print("| line | \"=\" to result drawn, ms | pure simulation, ms | ratio | difference, ms |")
    print("|---|---|---|---|---|")
    for i, (name, _, _) in enumerate(LINES):
        window = column(emulator, f"L{i}")
        sim = column(emulator, f"S{i}")
        ratios = [w / s for w, s in zip(window, sim)]
        differences = [w - s for w, s in zip(window, sim)]
        print(f"| {name} | {spread(window)} | {spread(sim)} | {spread(ratios, 2)} | "
              f"{spread(differences)} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
