# Sourced by the tests that drive the real program: a private work folder and
# XDG folders, an Xvfb server of its own (-displayfd) with openbox, and
# helpers to find windows and type into them. Everything started is ended
# when the script exits.
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
export HOME=$work QT_QPA_PLATFORM=xcb

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")
openbox >/dev/null 2>&1 &
pids+=($!)
# A window mapped while the window manager starts may never be managed.
for _ in $(seq 600); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done

# wait_window NAME [SECONDS]: prints the id of the first window of exactly
# that name once there is one.
wait_window() {
    local id
    for _ in $(seq $((${2:-15} * 10))); do
        id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
windows_named() { xdotool search --name "^$1\$" 2>/dev/null | wc -l; }
# keys_to WINDOW KEY...: activates the window and types the keys one by one.
keys_to() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    shift
    for key in "$@"; do xdotool key "$key"; sleep 0.3; done
}
# start_program EXE: runs it in the background; its pid is in $program.
start_program() { "$1" >>"$work/program.log" 2>&1 & program=$!; pids+=($program); }
# stop_program: closes the main window with Alt+F4 and waits for the end.
stop_program() {
    keys_to "$(wait_window 'kv-770LT Emulator')" alt+F4
    for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || return 0; sleep 0.1; done
    fail "the program did not end"
}
