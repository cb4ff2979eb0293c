#!/usr/bin/env python3
"""`cmake --install` into a temporary prefix gives a program that starts there
(its libraries, firmware and font found beside it) and finds its help
documents through the installed installation values.

    install_e2e.py BUILD_DIR
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import XSession, read_lines, run_drive  # noqa: E402

INSTALLED = [
    "bin/kv770lt-emulator", "lib/kv770lt-emulator/libSimU8.so",
    "lib/kv770lt-emulator/libCALCREST_T2.so", "lib/kv770lt-emulator/libkv_resample.so",
    "lib/kv770lt-emulator/kv770lt.rom", "lib/kv770lt-emulator/fonts/kv770lt-keys.ttf",
    "share/kv770lt-emulator/help/EmulatorUsersGuide.pdf",
    "share/kv770lt-emulator/help/License.rtf",
    "etc/TOVAK/CalcrestEmulator1/kv-770LT/Version.ini",
    "share/applications/kv770lt-emulator.desktop",
    "share/icons/hicolor/48x48/apps/kv770lt-emulator.png",
    "share/fonts/truetype/kv770lt-emulator/kv770lt-keys.ttf",
]


def check_key_font_found(prefix, tmp):
    """The key font among the prefix's fonts, where fontconfig finds it for
    every program (as it reads /usr/local/share/fonts), under its family name."""
    conf = os.path.join(tmp, "fonts.conf")
    with open(conf, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                f"<fontconfig><dir>{prefix}/share/fonts</dir>"
                f"<cachedir>{tmp}/fontcache</cachedir></fontconfig>\n")
    found = subprocess.run(["fc-list", "kv\\-770LT Keys", "file"], capture_output=True, text=True,
                           env=dict(os.environ, FONTCONFIG_FILE=conf)).stdout.strip()
    want = f"{prefix}/share/fonts/truetype/kv770lt-emulator/kv770lt-keys.ttf:"
    if found != want:
        raise AssertionError(f'fontconfig finds no installed "kv-770LT Keys" among the prefix\'s fonts: {found!r}')


def main():
    build = sys.argv[1]
    with XSession.xvfb(1280, 1024) as x:
        prefix = os.path.join(x.tmp, "prefix")
        install = subprocess.run(["cmake", "--install", build, "--prefix", prefix],
                                 capture_output=True, text=True)
        if install.returncode != 0:
            raise AssertionError(f"cmake --install failed: {install.stdout}{install.stderr}")
        missing = [f for f in INSTALLED if not os.path.exists(os.path.join(prefix, f))]
        if missing:
            raise AssertionError(f"not installed: {missing}")
        check_key_font_found(prefix, x.tmp)
        program = os.path.join(prefix, "bin", "kv770lt-emulator")
        desktop = read_lines(os.path.join(prefix, "share/applications/kv770lt-emulator.desktop"))
        if f"Exec={program}" not in desktop:
            raise AssertionError("the desktop entry does not start the installed program")

        # The installed copy alone: nothing of the build tree on its way.
        opened = os.path.join(x.tmp, "opened")
        emu = x.start_emulator(program, {"KV770LT_OPEN_LOG": opened, "KV770LT_UPDATE_ENDPOINT": ""})
        main_window = emu.wait_for_window(30)
        x.key(main_window, "alt+h", "e", "alt+h", "l")
        help_dir = os.path.join(prefix, "share", "kv770lt-emulator", "help")
        handed = x.wait_lines(opened, 2, what="two documents handed to the opener")
        want = [f"file://{help_dir}/EmulatorUsersGuide.pdf", f"file://{help_dir}/License.rtf"]
        if handed != want:
            raise AssertionError(f"handed to the opener: {handed}, want {want}")
        emu.close()
        said = "\n".join(read_lines(os.path.join(x.tmp, "emulator.log")))
        if "cannot be resized" in said:
            raise AssertionError(f"the installed program cannot draw: {said}")
    print("installed into a temporary prefix; the program started there and found its documents")
    return 0


if __name__ == "__main__":
    run_drive(main)
