/*
 * Reads glyphs and their sizes out of a text document by walking its blocks, then the fragments of
 * each block, then the characters. Fragments are clipped to the requested range.
 */
#include "keylog/window/KeyLogGlyphs.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <cmath>

namespace kv::keylog::window {
namespace {

int PointsOf(const QTextCharFormat& format, const QTextDocument& document) {
    // fontPointSize() is 0 where the format sets no size. Halves round up, so 10.5 counts as 11.
    const qreal points =
        format.fontPointSize() > 0 ? format.fontPointSize() : document.defaultFont().pointSizeF();
    return static_cast<int>(std::lround(points));
}

}  // namespace

std::vector<keylog::export_::ExportGlyph> GlyphsInRange(const QTextDocument& document, int start,
                                                        int end) {
    std::vector<keylog::export_::ExportGlyph> glyphs;
    if (end <= start) return glyphs;
    // An upper limit: a paragraph break takes up a position but adds no glyph.
    glyphs.reserve(static_cast<std::size_t>(end - start));
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // For the range 3 to 8 and a fragment at 5 of length 6, from is 5 and to is 8, which
            // gives the fragment's characters 0 to 2.
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from >= to) continue;
            // A fragment has one format throughout, so its size is worked out once.
            const int points = PointsOf(fragment.charFormat(), document);
            const QString text = fragment.text();
            for (int pos = from; pos < to; ++pos)
                glyphs.push_back({text.at(pos - fragment.position()).unicode(), points});
        }
    }
    return glyphs;
}

}  // namespace kv::keylog::window
