#!/usr/bin/env python3
"""Fails when a binary names one of the given libraries among those the
dynamic loader loads before `main` (DT_NEEDED): those are loaded when first
used, and each costs every start its loading time.

    check_not_needed.py BINARY LIBRARY_PREFIX...
"""
import sys

from elf_dynamic import dynamic_strings

binary, prefixes = sys.argv[1], sys.argv[2:]
needed = dynamic_strings(binary, "NEEDED")
early = [n for n in needed if any(n.startswith(p) for p in prefixes)]
for name in early:
    print(f"{binary} loads {name} before main")
print(f"{len(needed)} libraries loaded before main")
sys.exit(1 if early or not needed else 0)
