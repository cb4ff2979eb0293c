#!/usr/bin/env bash
# Installs the dependencies, builds, and starts the emulator.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
if [ -x build/bin/kv770lt-emulator ]; then
  exec build/bin/kv770lt-emulator "$@"
fi
echo "The emulator window is not built yet; running the assembler's self-check instead."
exec build/bin/u8asm --self-check
