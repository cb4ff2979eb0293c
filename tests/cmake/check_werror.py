#!/usr/bin/env python3
"""Fails when a compile command of the build lacks -Werror."""
import json
import sys

commands = json.load(open(sys.argv[1]))
missing = [c["file"] for c in commands
           if "-Werror" not in (c.get("command") or " ".join(c.get("arguments", [])))]
for name in missing:
    print("compiled without -Werror:", name)
print(f"{len(commands) - len(missing)} of {len(commands)} compile commands have -Werror")
sys.exit(1 if missing or not commands else 0)
