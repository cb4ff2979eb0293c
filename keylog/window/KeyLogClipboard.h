// A key-log copy on the clipboard. The same types go out whichever way the
// user copies (keys, context menu, toolbar, drag and drop): the plain text,
// the HTML and the RTF under their MIME names, and for programs that look
// for the Windows names the CF_HTML document as "HTML Format" and the RTF as
// "Rich Text Format", each block ending in a 0 byte as there.
#pragma once

#include <QString>
#include <memory>

#include "keylog/export/KeyLogExport.h"

class QMimeData;

namespace kv::keylog::window {

inline constexpr char kMimePlainText[] = "text/plain;charset=utf-8";
inline constexpr char kMimeHtml[] = "text/html";
inline constexpr char kMimeRtf[] = "text/rtf";
inline constexpr char kMimeRtfApplication[] = "application/rtf";
inline constexpr char kFormatHtml[] = "HTML Format";
inline constexpr char kFormatRtf[] = "Rich Text Format";

/// The text shown when a copy could not be placed on the clipboard.
inline constexpr char kClipboardErrorText[] = "Clipboard ERROR";

/// Every clipboard type of one export.
std::unique_ptr<QMimeData> KeyLogMimeData(const keylog::export_::KeyLogExport& texts);

/// Where a copy goes and who hears of a failure. The key log uses the
/// system clipboard and a message box; tests put their own in its place.
class KeyLogClipboard {
  public:
    virtual ~KeyLogClipboard() = default;
    /// Replaces the clipboard's content; false when it could not.
    virtual bool Publish(std::unique_ptr<QMimeData> data) = 0;
    /// Tells the user that the copy failed.
    virtual void ReportFailure(const QString& text) = 0;

    /// The system clipboard with a message box on failure.
    static KeyLogClipboard& System();
};

}  // namespace kv::keylog::window
