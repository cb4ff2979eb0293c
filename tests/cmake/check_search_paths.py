#!/usr/bin/env python3
"""Fails when a program or library of the build looks for shared libraries
anywhere but relative to itself: an empty element of its search path means
the current folder, so a library lying where the user starts the program
would be loaded in place of ours or the system's.

    check_search_paths.py FOLDER...
"""
import pathlib
import sys

from elf_dynamic import dynamic_strings


def is_elf(path):
    try:
        with open(path, "rb") as f:
            return f.read(4) == b"\x7fELF"
    except FileNotFoundError:  # a scratch file of a configure running beside
        return False


def is_linked(path):
    """A program or shared library: not an object file, and nothing under
    CMakeFiles, where configure checks of other tests build and remove their
    scratch files while this one reads."""
    return "CMakeFiles" not in path.parts and path.suffix != ".o"


files = [p for folder in sys.argv[1:] for p in sorted(pathlib.Path(folder).rglob("*"))
         if is_linked(p) and p.is_file() and not p.is_symlink() and is_elf(p)]
bad = []
for path in files:
    for value in dynamic_strings(path, "RUNPATH", "RPATH"):
        wrong = [e for e in value.split(":") if not e.startswith("$ORIGIN")]
        if wrong:
            bad.append(f"{path}: search path '{value}' has {wrong}")
for line in bad:
    print(line)
print(f"{len(files) - len(bad)} of {len(files)} binaries search only beside themselves")
sys.exit(1 if bad or not files else 0)
