#!/usr/bin/env bash
# The user's guide renders to pages with real text and the face picture; the
# licence is an RTF document with the MIT licence's text.
# Arguments: the folder of the help documents, and the face picture the
# guide was made with.
set -euo pipefail
help=$1
face=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

guide=$help/EmulatorUsersGuide.pdf
pdftoppm -r 40 -png "$guide" "$work/page"
pages=$(ls "$work"/page-*.png | wc -l)
[ "$pages" -ge 2 ] || fail "the guide has $pages page(s)"
# Rendered pages are not blank: many colours on the first (text and face).
colours=$(convert "$work/page-1.png" -format %k info:)
[ "$colours" -gt 50 ] || fail "page 1 shows only $colours colours"

text=$(pdftotext "$guide" -)
for phrase in "kv-770LT Emulator" "The face and the PC keyboard" "Capturing the display" \
              "The pop-up display" "QR codes" "The key log" "The update check" \
              "Settings and the calculator's memory" "Help documents"; do
    grep -qF "$phrase" <<<"$text" || fail "the guide lacks \"$phrase\""
done
# The PC-key table prints each key as it is pressed: no escape character
# left before a symbol, the letters as their keycaps show them (a small l
# reads as a 1). Compared without spaces, which the text extraction moves.
table=$(pdftotext -layout "$guide" - | tr -d ' \t')
while IFS=$'\t' read -r keys calculator; do
    grep -qxF "$keys$calculator" <<<"$table" || fail "no PC-key row \"$keys\" for $calculator"
done <<'ROWS'
^(caret)	xʸ
IRQ	x⁻¹,√,x²
LN	log,ln
SCT	sin,cos,tan
|(verticalbar),~(tilde)	Abs,(−)
KM	RCL,M+
E	×10ˣ
A,asasmallletteronly	Ans
ROWS
grep -qF "shows the face at half its size" <<<"$text" || fail "the guide does not say that Normal is half size"
# The face picture on page 1, at the face's own size.
width=$(identify -format '%w' "$face")
height=$(identify -format '%h' "$face")
pdfimages -list "$guide" | awk -v w="$width" -v h="$height" \
    'NR > 2 && $1 == 1 && $4 == w && $5 == h { found = 1 } END { exit !found }' \
    || fail "no ${width}x${height} face picture on page 1: $(pdfimages -list "$guide")"

licence=$help/License.rtf
head -c 6 "$licence" | grep -qF '{\rtf1' || fail "License.rtf is not RTF"
grep -qF "Permission is hereby granted, free of charge" "$licence" || fail "License.rtf lacks the licence"
echo "guide: $pages pages with text and the face; licence: RTF"
