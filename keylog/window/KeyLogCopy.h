#pragma once

#include <string>

class QTextEdit;

namespace kv::keylog::export_ {
struct KeyLogExport;
}  // namespace kv::keylog::export_

namespace kv::keylog::window {

class KeyLogClipboard;

/// The companion library's key font name: the face the key log shows its
/// glyphs in and names in its HTML and RTF copies.
std::u16string KeyFontName();

/// The three texts of the edit's selection, with the companion library's key
/// texts and key font name.
keylog::export_::KeyLogExport ExportSelection(const QTextEdit& edit);

/// Copies the edit's selection to the clipboard in every key-log type. An
/// empty selection does nothing and leaves the clipboard as it was. A copy
/// that cannot be made or placed is reported through the clipboard; the view
/// is never changed. True when the clipboard took the copy.
bool CopyKeyLog(const QTextEdit& edit, KeyLogClipboard& clipboard);

}  // namespace kv::keylog::window
