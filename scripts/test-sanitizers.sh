#!/usr/bin/env bash
# The same suite under AddressSanitizer + UndefinedBehaviorSanitizer, and the
# threading tests (label "threads") under ThreadSanitizer:
#   scripts/test-sanitizers.sh [asan|tsan]   (both when not given)
# With both, each runs whatever the other gave, and the script fails if
# either failed.
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-both}
case $which in asan | tsan | both) ;; *)
  echo "usage: scripts/test-sanitizers.sh [asan|tsan]" >&2
  exit 2
  ;;
esac
bash scripts/install-deps.sh

asan() {
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  bash scripts/build.sh build-asan -DKV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --timeout 600
}

tsan() {
  export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
  # Only the programs of the threading tests: the rest would never run here.
  cmake -S . -B build-tsan -G Ninja -DKV_TSAN=ON -DKV_WITH_GUI=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build-tsan -j "$(nproc)" --target threads_tests
  ctest --test-dir build-tsan --output-on-failure -j "$(nproc)" --timeout 600 -L threads
}

if [ "$which" != both ]; then
  "$which"
  exit
fi
# Each in a process of its own, so that its first failure ends it.
status=0
bash scripts/test-sanitizers.sh asan || { status=1; echo "sanitizers: AddressSanitizer + UndefinedBehaviorSanitizer FAILED" >&2; }
bash scripts/test-sanitizers.sh tsan || { status=1; echo "sanitizers: ThreadSanitizer FAILED" >&2; }
exit $status
