/*
 * Links the text view to the clipboard: the selection becomes glyphs, the glyphs become an export,
 * and the export becomes clipboard data. ExportSelection does the first two steps and also serves
 * drags; CopyKeyLog adds the last one and the failure reports.
 */
#include "keylog/window/KeyLogCopy.h"

#include <QMimeData>
#include <QTextEdit>
#include <new>

#include "emu/companion/Companion.h"
#include "keylog/export/KeyLogExport.h"
#include "keylog/window/KeyLogClipboard.h"
#include "keylog/window/KeyLogGlyphs.h"

namespace kv::keylog::window {
namespace {

constexpr int kFaceNameSize = 64;

}  // namespace

std::u16string KeyFontName() {
    // The zeroed buffer reads as an empty name if nothing is written to it.
    char16_t name[kFaceNameSize] = {};
    emu::companion::GetKeyFontName(name, kFaceNameSize);
    return name;
}

keylog::export_::KeyLogExport ExportSelection(const QTextEdit& edit) {
    // selectionStart is never after selectionEnd, even when the user selected backwards.
    const QTextCursor selection = edit.textCursor();
    const std::vector<keylog::export_::ExportGlyph> glyphs =
        GlyphsInRange(*edit.document(), selection.selectionStart(), selection.selectionEnd());
    return keylog::export_::BuildKeyLogExport(glyphs, &emu::companion::GetKeyText, KeyFontName());
}

bool CopyKeyLog(const QTextEdit& edit, KeyLogClipboard& clipboard) {
    if (!edit.textCursor().hasSelection()) return false;
    std::unique_ptr<QMimeData> data;
    // The data is complete before Publish is called, so running out of memory here leaves the
    // clipboard's old content in place.
    try {
        data = KeyLogMimeData(ExportSelection(edit));
    } catch (const std::bad_alloc&) {
        clipboard.ReportFailure(QString::fromLatin1(kClipboardErrorText));
        return false;
    }
    if (!clipboard.Publish(std::move(data))) {
        clipboard.ReportFailure(QString::fromLatin1(kClipboardErrorText));
        return false;
    }
    return true;
}

}  // namespace kv::keylog::window
