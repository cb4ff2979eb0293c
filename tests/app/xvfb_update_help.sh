#!/usr/bin/env bash
# The real program on a real X server (Xvfb with openbox), its update check
# pointed at a stand-in server on loopback that answers 1:
#  - the notice shows once at start; ticking its box and OK stores OSUPDATE 0,
#    and the next start sends no request;
#  - the Help items hand the guide, the licence and the on-line manual to the
#    opener (recorded through KV770LT_OPEN_LOG, so nothing is opened);
#  - About shows and stores R_VER.
# Arguments: the program, the folder of its help documents, the web host, and
# where to leave a screenshot of the About box.
set -euo pipefail
exe=$1
help_dir=$2
web_host=$3
shot=$4
here=$(cd "$(dirname "$0")" && pwd)

source "$here/xvfb_session.sh"
profile=$work/config/TOVAK/VXSIM/CALCREST/$(basename "$exe").conf

/usr/bin/python3 "$here/update_server.py" --port-file "$work/port" --log "$work/requests" \
    --max-seconds 120 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || fail "the update server did not start"
touch "$work/requests"
export KV770LT_UPDATE_ENDPOINT=http://127.0.0.1:$(cat "$work/port")
export KV770LT_OPEN_LOG=$work/opened

setting() { sed -n "s/^$1=//p" "$profile" 2>/dev/null; }

# --- first start: one request, one notice ----------------------------------
start_program "$exe"
notice=$(wait_window 'Auto Notification of Update') || fail "no update notice"
main=$(wait_window 'kv-770LT Emulator') || fail "no main window"
sleep 1
[ "$(windows_named 'Auto Notification of Update')" = 1 ] || fail "the notice is shown more than once"
[ "$(wc -l <"$work/requests")" = 1 ] || fail "expected one request: $(cat "$work/requests")"
line=$(cut -f1 "$work/requests")
agent=$(cut -f2 "$work/requests")
[[ $line =~ ^GET\ /API/check/os_check\?version=01\.00\.0000\.0000\&app=Calcrest_Emulator\&appsub=kv-770LT\&lang=[a-z]{0,3}\&os=02\ HTTP/1\.1$ ]] \
    || fail "request line: $line"
[[ $agent =~ ^Calcrest_Emulator/1\.0\.0\.0\;\ Linux\ [0-9]+\.[0-9]+$ ]] || fail "user agent: $agent"

# The box is before OK in the focus chain: tick it, then OK with Enter.
keys_to "$notice" shift+Tab space Return
sleep 0.5
[ "$(windows_named 'Auto Notification of Update')" = 0 ] || fail "the notice stayed open"
[ "$(setting OSUPDATE)" = 0 ] || fail "OSUPDATE is '$(setting OSUPDATE)', not 0"

# --- Help items through the opener -----------------------------------------
keys_to "$main" alt+h e alt+h l alt+h m
sleep 0.5
expected="file://$help_dir/EmulatorUsersGuide.pdf
file://$help_dir/License.rtf
https://$web_host/manual/calc/"
[ "$(cat "$work/opened" 2>/dev/null)" = "$expected" ] \
    || fail "handed to the opener: $(cat "$work/opened" 2>/dev/null)"

# --- About ------------------------------------------------------------------
keys_to "$main" alt+h a
about=$(wait_window 'About kv-770LT Emulator') || fail "no About box"
sleep 0.5
import -window root "$shot"
[[ $(setting R_VER) =~ ^.+\ .+\ [0-9a-f]{4}$ ]] || fail "R_VER is '$(setting R_VER)'"
keys_to "$about" Escape
stop_program

# --- second start: no request, no notice -----------------------------------
start_program "$exe"
wait_window 'kv-770LT Emulator' >/dev/null || fail "no main window at the second start"
sleep 3
[ "$(wc -l <"$work/requests")" = 1 ] || fail "the second start sent a request"
[ "$(windows_named 'Auto Notification of Update')" = 0 ] || fail "a notice at the second start"
stop_program
echo "update notice, Help items and About checked; screenshot in $shot"
