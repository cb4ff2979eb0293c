#!/usr/bin/env python3
"""The real program started where there is no display (no DISPLAY, no
WAYLAND_DISPLAY, no QT_QPA_PLATFORM), as from a plain terminal: it ends at
once with exit status 1 and says why and what to do, instead of Qt's abort.

    no_display_check.py EMULATOR
"""

import os
import subprocess
import sys
import tempfile


def main():
    exe = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="kv-nodisplay-") as home:
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        # Nothing of the user's is touched should the check ever let it pass.
        env.update(HOME=home, XDG_CONFIG_HOME=home, XDG_STATE_HOME=home, XDG_RUNTIME_DIR=home)
        result = subprocess.run([exe], env=env, capture_output=True, text=True, timeout=60)
    said = result.stderr.strip()
    if result.returncode != 1:
        raise AssertionError(f"exit status {result.returncode}, want 1; it said: {said!r}")
    if "DISPLAY is not set" not in said or "xvfb-run" not in said:
        raise AssertionError(f"standard error does not say why and what to do: {said!r}")
    print(f"ok: without a display: exit status 1, and: {said}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
