"""Reads the key-layout table and places every key on the face.

The face geometry lives here and only here: the C++ side, the key font and
the firmware's include file are all generated from what this module computes.
"""

import os
import re

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "keys.tsv")

# Face geometry, in face pixels. The dot matrix is 192 x 63 dots at two
# pixels per dot; the indicator strip (384 x 16) sits one dot above it. At
# the window's Normal size (half the face) the labels stay readable.
FACE_WIDTH, FACE_HEIGHT = 615, 1003
LCD_WIDTH, LCD_HEIGHT = 384, 126
LCD_X, LCD_Y = (FACE_WIDTH - LCD_WIDTH) // 2, 134
STRIP_X, STRIP_Y = LCD_X, LCD_Y - 18
STRIP_WIDTH, STRIP_HEIGHT = 384, 16
GLASS = (44, 98, FACE_WIDTH - 88, 180)    # the LCD glass around strip and matrix
BEZEL = (28, 82, FACE_WIDTH - 56, 212)    # the dark frame around the glass
TOP_HEIGHT = 310                          # the display part of the face

# Function block: six columns; row 3 uses the number block's five columns.
FN_LEFT, FN_PITCH_X, FN_WIDTH = 40, 92, 74
FN_TOP, FN_PITCH_Y, FN_HEIGHT = 344, 78, 48
# Number block: five columns, four rows.
NUM_LEFT, NUM_PITCH_X, NUM_WIDTH = 42, 110, 90
NUM_TOP, NUM_PITCH_Y, NUM_HEIGHT = 680, 80, 56
NUM_BOTTOM_MARGIN = FACE_HEIGHT - (NUM_TOP + 3 * NUM_PITCH_Y + NUM_HEIGHT)
assert NUM_BOTTOM_MARGIN >= 20, "the number block runs off the face"
assert FN_TOP - TOP_HEIGHT >= 24, "no room for the labels above the first row"

# The cursor pad fills function columns 2 and 3 of rows 0 and 1.
PAD = (FN_LEFT + 2 * FN_PITCH_X, FN_TOP - 10, FN_PITCH_X + FN_WIDTH, FN_PITCH_Y + FN_HEIGHT + 20)
PAD_CX = PAD[0] + PAD[2] // 2
PAD_CY = PAD[1] + PAD[3] // 2
PAD_KEYS = {
    "up": (PAD_CX - 28, PAD[1] + 4, 56, 52),
    "down": (PAD_CX - 28, PAD[1] + PAD[3] - 56, 56, 52),
    "left": (PAD[0] + 4, PAD_CY - 36, 50, 72),
    "right": (PAD[0] + PAD[2] - 54, PAD_CY - 36, 50, 72),
}

# The key font: its family name (at most 31 characters, the key log's face
# field) and its file beside the library.
KEY_FONT_NAME = "kv-770LT Keys"
KEY_FONT_FILE = "fonts/kv770lt-keys.ttf"

LOOKS = ("ctl", "fn", "num", "op", "alert", "eq", "pad")


class Key:
    """One row of the table, with its rectangle on the face."""

    def __init__(self, fields, line):
        (self.name, row, col, self.place, self.look, main, shift, alpha,
         self.glyph, text, pc) = fields
        self.line = line
        self.row, self.col = int(row), int(col)
        self.main = main
        self.shift = "" if shift == "-" else shift
        self.alpha = "" if alpha == "-" else alpha
        self.text = text.replace("_", " ")
        self.chars, self.vks = parse_pc(pc, line)
        self.x, self.y, self.width, self.height = place_key(self.place, line)

    @property
    def code(self):
        return self.row * 8 + self.col


def parse_pc(spec, line):
    chars, vks = [], []
    for token in spec.split():
        kind, _, value = token.partition(":")
        if kind == "c" and len(value) == 1:
            chars.append(ord(value))
        elif kind == "c" and value.startswith("0x"):
            chars.append(int(value, 16))
        elif kind == "v" and re.fullmatch(r"[A-Za-z][A-Za-z0-9]*", value):
            vks.append(value)
        else:
            raise ValueError(f"line {line}: bad PC key {token!r}")
    return chars, vks


def place_key(place, line):
    m = re.fullmatch(r"F(\d)\.(\d)", place)
    if m:
        r, c = int(m.group(1)), int(m.group(2))
        y = FN_TOP + r * FN_PITCH_Y
        if r == 3:
            return (NUM_LEFT + c * NUM_PITCH_X, y, NUM_WIDTH, FN_HEIGHT)
        return (FN_LEFT + c * FN_PITCH_X, y, FN_WIDTH, FN_HEIGHT)
    m = re.fullmatch(r"N(\d)\.(\d)", place)
    if m:
        r, c = int(m.group(1)), int(m.group(2))
        return (NUM_LEFT + c * NUM_PITCH_X, NUM_TOP + r * NUM_PITCH_Y, NUM_WIDTH, NUM_HEIGHT)
    m = re.fullmatch(r"P\.(up|down|left|right)", place)
    if m:
        return PAD_KEYS[m.group(1)]
    raise ValueError(f"line {line}: bad place {place!r}")


def load(path=TABLE):
    keys = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 11:
                raise ValueError(f"line {number}: {len(fields)} columns, want 11")
            keys.append(Key(fields, number))
    check(keys)
    return keys


def check(keys):
    """Refuses a table whose keys the firmware or the face could not tell apart."""
    seen = {}
    for k in keys:
        for what, value in (("name", k.name), ("matrix place", (k.row, k.col)),
                            ("face place", k.place), ("glyph", k.glyph)):
            if (what, value) in seen:
                raise ValueError(f"line {k.line}: {what} {value!r} also on line {seen[(what, value)]}")
            seen[(what, value)] = k.line
        for ch in k.chars:
            if ("char", ch) in seen:
                raise ValueError(f"line {k.line}: PC character {ch:#x} also on line {seen[('char', ch)]}")
            seen[("char", ch)] = k.line
        for vk in k.vks:
            if ("vk", vk) in seen:
                raise ValueError(f"line {k.line}: PC key {vk} also on line {seen[('vk', vk)]}")
            seen[("vk", vk)] = k.line
        if not (0 <= k.row < 8 and 0 <= k.col < 8):
            raise ValueError(f"line {k.line}: matrix place outside 8 x 8")
        if k.look not in LOOKS:
            raise ValueError(f"line {k.line}: unknown look {k.look!r}")
        if len(k.glyph) != 1 or not 0x21 <= ord(k.glyph) <= 0x7E:
            raise ValueError(f"line {k.line}: glyph must be one printable ASCII character")
        if not k.text or not k.text.isascii() or len(k.text) >= 64:
            raise ValueError(f"line {k.line}: text must be 1..63 ASCII characters")
