#!/usr/bin/env bash
# `cmake --install` into a temporary prefix gives a program that starts there
# (its libraries, firmware and font found beside it) and finds its help
# documents through the installed installation values.
# Arguments: the build tree.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
for file in bin/kv770lt-emulator lib/kv770lt-emulator/libSimU8.so \
            lib/kv770lt-emulator/libCALCREST_T2.so lib/kv770lt-emulator/libkv_resample.so \
            lib/kv770lt-emulator/kv770lt.rom \
            lib/kv770lt-emulator/fonts/kv770lt-keys.ttf \
            share/kv770lt-emulator/help/EmulatorUsersGuide.pdf \
            share/kv770lt-emulator/help/License.rtf \
            etc/TOVAK/CalcrestEmulator1/kv-770LT/Version.ini \
            share/applications/kv770lt-emulator.desktop \
            share/icons/hicolor/48x48/apps/kv770lt-emulator.png \
            share/fonts/truetype/kv770lt-emulator/kv770lt-keys.ttf; do
    [ -e "$prefix/$file" ] || fail "not installed: $file"
done
# The key font among the prefix's fonts, where fontconfig finds it for every
# program (as it reads /usr/local/share/fonts), under its family name.
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$prefix/share/fonts</dir><cachedir>$work/fontcache</cachedir></fontconfig>
CONF
found=$(FONTCONFIG_FILE=$work/fonts.conf fc-list 'kv\-770LT Keys' file)
[ "$found" = "$prefix/share/fonts/truetype/kv770lt-emulator/kv770lt-keys.ttf: " ] \
    || fail "fontconfig finds no installed \"kv-770LT Keys\" among the prefix's fonts: $found"
grep -qx "Exec=$prefix/bin/kv770lt-emulator" "$prefix/share/applications/kv770lt-emulator.desktop" \
    || fail "the desktop entry does not start the installed program"

# The installed copy alone: nothing of the build tree on its way.
export KV770LT_OPEN_LOG=$work/opened KV770LT_UPDATE_ENDPOINT=
start_program "$prefix/bin/kv770lt-emulator"
main=$(wait_window 'kv-770LT Emulator') || { cat "$work/program.log"; fail "the installed program shows no window"; }
keys_to "$main" alt+h e alt+h l
for _ in $(seq 50); do [ "$(wc -l <"$work/opened" 2>/dev/null)" = 2 ] && break; sleep 0.1; done
expected="file://$prefix/share/kv770lt-emulator/help/EmulatorUsersGuide.pdf
file://$prefix/share/kv770lt-emulator/help/License.rtf"
[ "$(cat "$work/opened" 2>/dev/null)" = "$expected" ] \
    || fail "handed to the opener: $(cat "$work/opened" 2>/dev/null)"
stop_program
! grep -q "cannot be resized" "$work/program.log" || fail "the installed program cannot draw: $(cat "$work/program.log")"
echo "installed into a temporary prefix; the program started there and found its documents"
