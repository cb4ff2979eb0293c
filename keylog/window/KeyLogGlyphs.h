#pragma once

#include <vector>

#include "keylog/export/KeyLogExport.h"

class QTextDocument;

namespace kv::keylog::window {

/// The glyphs of the document from position `start` up to `end`, each with
/// the size it is shown in (the document's default size where its format
/// names none). Paragraph breaks are no glyphs and are left out.
std::vector<keylog::export_::ExportGlyph> GlyphsInRange(const QTextDocument& document, int start,
                                                        int end);

}  // namespace kv::keylog::window
