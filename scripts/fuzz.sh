#!/usr/bin/env bash
# Builds the fuzz targets (clang with libFuzzer) in build-fuzz and runs one of
# them, or all, for a given time:
#   scripts/fuzz.sh TARGET|all SECONDS [libFuzzer options...]
# The seeds in fuzz/corpus/TARGET are read, never written; new inputs collect
# in build-fuzz/corpus/TARGET. A crash, a leak or a broken round trip stops
# the target, keeps its input in build-fuzz/artifacts/TARGET/ and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET|all SECONDS [libFuzzer options...]" >&2
  exit 2
fi
which=$1
seconds=$2
shift 2

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKV_FUZZ=ON -DKV_WITH_GUI=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzz_targets

if [ "$which" = all ]; then
  targets=$(cd build-fuzz/bin && ls fuzz_* | sed 's/^fuzz_//')
else
  targets=$which
fi

passed=0
failed=0
for t in $targets; do
  program=build-fuzz/bin/fuzz_$t
  if [ ! -x "$program" ]; then
    echo "fuzz: no target '$t' (see fuzz/CMakeLists.txt)" >&2
    exit 2
  fi
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/artifacts/$t" build-fuzz/logs fuzz/corpus/$t
  log=build-fuzz/logs/$t.log
  echo "fuzz: $t for ${seconds}s (log: $log)"
  if "$program" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build-fuzz/artifacts/$t/" "$@" \
      "build-fuzz/corpus/$t" "fuzz/corpus/$t" > "$log" 2>&1; then
    passed=$((passed + 1))
    grep -E '^stat::number_of_executed_units|^Done' "$log" | sed "s/^/fuzz: $t: /" || true
  else
    failed=$((failed + 1))
    echo "fuzz: $t FAILED; the end of its log:" >&2
    tail -n 60 "$log" >&2
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
