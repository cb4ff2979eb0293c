#!/usr/bin/env bash
# Installs the dependencies, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
# Half as many tests again as processors: the X drives, which start first,
# mostly wait on their windows (about a third of a processor each), and the
# short tests fill the processors meanwhile.
ctest --test-dir build --output-on-failure -j "$(($(nproc) * 3 / 2))" --timeout 300
