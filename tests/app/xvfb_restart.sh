#!/usr/bin/env bash
# Closes the emulator and starts it again at once, on a real X server with a
# window manager: the new copy must show its window, not end silently because
# the closing copy still held the single-instance lock. A large settings file
# makes the closing copy's shut-down long enough for the two to meet.
set -euo pipefail
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
export HOME=$work QT_QPA_PLATFORM=xcb
conf=$XDG_CONFIG_HOME/TOVAK/VXSIM/CALCREST/$(basename "$exe").conf
mkdir -p "$(dirname "$conf")"
{
  echo "[kv-770LT]"
  for s in $(seq 1 20); do
    echo "[other$s]"
    seq 1 5000 | sed 's/.*/key&=a value that only makes the file large/'
  done
} > "$conf"
xvfb-run -a -s "-screen 0 1024x1000x24" bash -c '
  exe=$0
  title="kv-770LT Emulator"
  openbox & wm=$!
  # A window mapped while the window manager starts may never be managed.
  for i in $(seq 1 600); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done
  windowOf() { wmctrl -lp 2>/dev/null | awk -v p="$1" "\$3 == p" | grep -q "$title"; }
  waitWindow() {
    for i in $(seq 1 600); do windowOf "$1" && return 0; kill -0 "$1" 2>/dev/null || return 1; sleep 0.05; done
    return 1
  }
  "$exe" & first=$!
  waitWindow $first || { echo "the first copy showed no window"; kill $wm; exit 1; }
  wmctrl -c "$title"
  "$exe" & second=$!
  wait $first || true
  if ! waitWindow $second; then
    if kill -0 $second 2>/dev/null; then state="still runs"; else wait $second; state="ended with $?"; fi
    echo "the copy started right after a close showed no window ($state)"; kill $wm; exit 1
  fi
  wmctrl -c "$title"; wait $second || true
  kill $wm; wait $wm 2>/dev/null || true
' "$exe"
echo "a copy started right after a close shows its window"
