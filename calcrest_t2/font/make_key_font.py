"""Builds the key font of the key log: one glyph per key of the layout table,
each a small picture of the key (its cap and its main label), at the key's
glyph code. Needs FontForge's Python module (Debian: python3-fontforge).

    make_key_font.py OUT.ttf
"""

import os
import sys

import fontforge
import psMat

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "layout"))
import keylayout as kl  # noqa: E402

DEJAVU = "/usr/share/fonts/truetype/dejavu"
EM, ASCENT, DESCENT = 1000, 800, 200
CAP_BOTTOM, CAP_TOP = -110, 750          # the key cap, in font units
SIDE = 40                                  # space left and right of a cap
FRAME = 62                                 # outline width of light keys
LIGHT_LOOKS = ("num", "op")                # drawn as outlined caps
DEJAVU_CAP_HEIGHT = 1493                   # in DejaVu's 2048-unit em


def rounded_rect(x0, y0, x1, y1, r):
    k = 0.5523 * r  # cubic approximation of a quarter circle
    c = fontforge.contour()
    c.moveTo(x0 + r, y0)
    c.lineTo(x1 - r, y0)
    c.cubicTo((x1 - r + k, y0), (x1, y0 + r - k), (x1, y0 + r))
    c.lineTo(x1, y1 - r)
    c.cubicTo((x1, y1 - r + k), (x1 - r + k, y1), (x1 - r, y1))
    c.lineTo(x0 + r, y1)
    c.cubicTo((x0 + r - k, y1), (x0, y1 - r + k), (x0, y1 - r))
    c.lineTo(x0, y0 + r)
    c.cubicTo((x0, y0 + r - k), (x0 + r - k, y0), (x0 + r, y0))
    c.closed = True
    return c


def label_layer(sources, text):
    """The label's outlines, taken from DejaVu, left to right from x = 0."""
    layer = fontforge.layer()
    x = 0
    for ch in text:
        src = pick_source(sources, ch)
        g = src[ord(ch)]
        part = g.foreground.dup()
        part.is_quadratic = False
        part.transform(psMat.translate(x, 0))
        layer += part
        x += g.width
    return layer


def pick_source(sources, ch):
    for src in sources:
        if ord(ch) in src and src[ord(ch)].isWorthOutputting():
            return src
    raise SystemExit(f"make_key_font: no outline for {ch!r} (U+{ord(ch):04X})")


def fit(layer, advance, box, text_height):
    """Scales the label so that DejaVu's cap height becomes text_height (less
    when it would not fit the box's width) and centres its ink in the box."""
    x0, y0, x1, y1 = layer.boundingBox()
    s = min(text_height / DEJAVU_CAP_HEIGHT, (box[2] - box[0]) / max(x1 - x0, 1))
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    layer.transform(psMat.translate(-(x0 + x1) / 2, -(y0 + y1) / 2))
    layer.transform(psMat.scale(s))
    layer.transform(psMat.translate(cx, cy))


def draw_key(font, sources, key):
    glyph = font.createChar(ord(key.glyph), f"key_{key.name.lower()}")
    cap_h = CAP_TOP - CAP_BOTTOM
    cap_w = max(cap_h * 0.9, min(cap_h * 1.5, cap_h * key.width / key.height))
    x0, x1 = SIDE, SIDE + cap_w
    radius = 150
    inner = (x0 + FRAME + 40, CAP_BOTTOM + FRAME + 40, x1 - FRAME - 40, CAP_TOP - FRAME - 40)
    label = label_layer(sources, key.main)
    single = len(key.main) == 1
    fit(label, 0, inner, cap_h * (0.5 if single else 0.36))

    outline = rounded_rect(x0, CAP_BOTTOM, x1, CAP_TOP, radius)
    if not outline.isClockwise():
        outline.reverseDirection()
    cap = fontforge.layer()
    cap += outline
    if key.look in LIGHT_LOOKS:
        # Outlined cap, solid label.
        hole = rounded_rect(x0 + FRAME, CAP_BOTTOM + FRAME, x1 - FRAME, CAP_TOP - FRAME, radius - FRAME)
        if hole.isClockwise():
            hole.reverseDirection()
        cap += hole
        label.correctDirection()
        glyph.foreground = cap + label
        glyph.removeOverlap()
        glyph.correctDirection()
    else:
        # Solid cap, the label cut out of it: its contours wound against the cap's.
        label.correctDirection()
        for contour in label:
            contour.reverseDirection()
            cap += contour
        glyph.foreground = cap
    glyph.width = int(x1 + SIDE)


def open_quietly(path):
    """Opens a font without FontForge's remarks about its tables on stderr."""
    saved = os.dup(2)
    try:
        with open(os.devnull, "w") as null:
            os.dup2(null.fileno(), 2)
            return fontforge.open(path)
    finally:
        os.dup2(saved, 2)
        os.close(saved)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    keys = kl.load()
    sources = [open_quietly(os.path.join(DEJAVU, name))
               for name in ("DejaVuSans-Bold.ttf", "DejaVuSans.ttf")]
    font = fontforge.font()
    font.encoding = "UnicodeFull"
    font.em = EM
    font.ascent, font.descent = ASCENT, DESCENT
    font.familyname = kl.KEY_FONT_NAME
    font.fullname = kl.KEY_FONT_NAME
    font.fontname = kl.KEY_FONT_NAME.replace(" ", "-")
    font.weight = "Regular"
    font.copyright = "Key pictures of the kv-770LT emulator; outlines of the labels from DejaVu Sans."
    font.version = "1.0"

    space = font.createChar(0x20, "space")
    space.width = EM // 3
    for key in keys:
        draw_key(font, sources, key)

    out = argv[1]
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    tmp = out + ".tmp.ttf"
    font.generate(tmp)
    os.replace(tmp, out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
