#!/usr/bin/env bash
# Installs the dependencies, builds, and starts the emulator.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
if [ ! -x build/bin/kv770lt-emulator ]; then
  echo "build/bin/kv770lt-emulator was not built (is KV_WITH_GUI off in build/CMakeCache.txt?)" >&2
  exit 1
fi
exec build/bin/kv770lt-emulator "$@"
