"""Generates from the key-layout table: the firmware's keys.inc and the C++
key table of the library and the face generator.

    gen_layout.py keys-inc OUT
    gen_layout.py cpp OUT
"""

import os
import sys

import keylayout as kl


def c_string(text):
    """A C++ string literal; the sources are UTF-8, so labels stay readable."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def keys_inc(keys):
    lines = ["; Key codes of the kv-770LT key matrix: code = row * 8 + column.",
             "; Generated from the key-layout table; do not edit.", ""]
    width = max(len(k.name) for k in keys) + 4
    for k in keys:
        lines.append(f".equ {('KEY_' + k.name + ',').ljust(width + 1)} {k.code:2d}   ; row {k.row}, column {k.col}")
    lines += ["", f".equ KEY_COUNT, {len(keys)}", ""]
    return "\n".join(lines)


def cpp(keys):
    look = {name: name.capitalize() for name in kl.LOOKS}
    out = ["// Generated from the key-layout table; do not edit.", ""]
    out.append(f"inline constexpr char kKeyFontName[] = {c_string(kl.KEY_FONT_NAME)};")
    out.append(f"inline constexpr char kKeyFontFile[] = {c_string(kl.KEY_FONT_FILE)};")
    out.append("")
    out.append("inline constexpr FaceGeometry kFace = {")
    out.append(f"    {kl.FACE_WIDTH}, {kl.FACE_HEIGHT}, {kl.TOP_HEIGHT},")
    out.append(f"    {{{kl.LCD_X}, {kl.LCD_Y}, {kl.LCD_WIDTH}, {kl.LCD_HEIGHT}}},")
    out.append(f"    {{{kl.STRIP_X}, {kl.STRIP_Y}, {kl.STRIP_WIDTH}, {kl.STRIP_HEIGHT}}},")
    out.append("    {%d, %d, %d, %d}," % kl.GLASS)
    out.append("    {%d, %d, %d, %d}," % kl.BEZEL)
    out.append("    {%d, %d, %d, %d}," % kl.PAD)
    out.append("};")
    out.append("")
    out.append("inline constexpr KeyInfo kKeys[] = {")
    for k in keys:
        out.append(f"    {{{c_string(k.name)}, {k.row}, {k.col}, {{{k.x}, {k.y}, {k.width}, {k.height}}}, "
                   f"Look::{look[k.look]}, {c_string(k.main)}, {c_string(k.shift)}, {c_string(k.alpha)}, "
                   f"'{k.glyph if k.glyph not in chr(39) + chr(92) else chr(92) + k.glyph}', {c_string(k.text)}}},")
    out.append("};")
    out.append("")
    out.append("inline constexpr PcKey kPcKeys[] = {")
    for index, k in enumerate(keys):
        for ch in k.chars:
            out.append(f"    {{0x{ch:02X}, 0, {index}}},  // {k.name}")
        for vk in k.vks:
            out.append(f"    {{0, vk::{vk}, {index}}},  // {k.name}")
    out.append("};")
    out.append("")
    return "\n".join(out)


def main(argv):
    if len(argv) != 3 or argv[1] not in ("keys-inc", "cpp"):
        sys.stderr.write(__doc__)
        return 2
    keys = kl.load()
    text = keys_inc(keys) if argv[1] == "keys-inc" else cpp(keys)
    os.makedirs(os.path.dirname(os.path.abspath(argv[2])), exist_ok=True)
    # Write beside, then rename: a failed run never leaves half a file.
    tmp = argv[2] + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
