// The HTML fragment of a key-log copy as the two kinds of clipboard readers
// expect it: the CF_HTML document with its header of byte offsets, which
// programs asking for "HTML Format" read, and a plain UTF-8 document for
// "text/html".
#pragma once

#include <string>
#include <string_view>

namespace kv::keylog::export_ {

/// Byte offsets of a CF_HTML document around a fragment of n bytes.
struct HtmlFormatOffsets {
    int startHtml;      // "<HTML>"
    int endHtml;        // the document's length
    int startFragment;  // "<div>"
    int endFragment;    // just after "</div>"
};
HtmlFormatOffsets HtmlFormatOffsetsFor(std::size_t fragmentBytes);

/// The CF_HTML document: a header of seven lines (version, then the offsets
/// as eight decimal digits; the selection equals the fragment), a document
/// titled "KeyLog" whose body holds the fragment in a <div> between the
/// StartFragment and EndFragment comments. Lines end in CR LF. No 0 byte.
std::string WrapHtmlFormat(std::string_view fragment);

/// The fragment in a small UTF-8 HTML document of its own.
std::string HtmlDocument(std::string_view fragment);

}  // namespace kv::keylog::export_
