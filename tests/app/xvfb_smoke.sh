#!/usr/bin/env bash
# Starts the real emulator on a real X server (Xvfb) and checks that its main
# window appears with its title; leaves a screenshot in the build tree.
set -euo pipefail
exe=$1
shot=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1024x1000x24" bash -c '
  "$0" & pid=$!
  for i in $(seq 1 100); do
    if xwininfo -root -tree 2>/dev/null | grep -q "\"kv-770LT Emulator\""; then
      sleep 1
      import -window root "$1"
      kill "$pid"; wait "$pid" 2>/dev/null || true
      exit 0
    fi
    kill -0 "$pid" 2>/dev/null || { echo "the emulator ended before its window appeared"; exit 1; }
    sleep 0.1
  done
  echo "no window titled kv-770LT Emulator after 10 s"; kill "$pid"; exit 1
' "$exe" "$shot"
test -s "$shot"
echo "window shown; screenshot in $shot"
