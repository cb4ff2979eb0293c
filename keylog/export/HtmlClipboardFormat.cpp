/*
 * Wraps an HTML fragment for the clipboard in two ways. In the CF_HTML form the header stands in
 * front of the bytes its offsets count, so the offsets are computed first, from the sizes of the
 * fixed pieces, and the pieces are then appended in the same order. A piece added or moved must
 * change in both the computation and the assembly. The plain document needs no offsets.
 */
#include "keylog/export/HtmlClipboardFormat.h"

#include <cstdio>

namespace kv::keylog::export_ {
namespace {

// The document around the fragment, piece by piece; the header's offsets
// count these bytes.
constexpr std::string_view kDocType =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n\r\n";
constexpr std::string_view kHead = "<HTML><HEAD><TITLE>KeyLog</TITLE></HEAD>\r\n\r\n";
constexpr std::string_view kBodyStart = "<BODY><!--StartFragment-->";
constexpr std::string_view kDivStart = "<div>";
constexpr std::string_view kDivEnd = "</div>";
constexpr std::string_view kBodyEnd = "<!--EndFragment--></BODY>\r\n";
constexpr std::string_view kDocumentEnd = "</HTML>\r\n";

// "Version:1.0" and six lines of a name, a colon, eight digits and CR LF.
constexpr int kHeaderBytes = 13 + 20 + 18 + 24 + 22 + 25 + 23;

// The zero padding keeps a line's length independent of its value up to 99999999; kHeaderBytes
// relies on that.
std::string HeaderLine(const char* name, int value) {
    char line[64];
    std::snprintf(line, sizeof line, "%s:%08d\r\n", name, value);
    return line;
}

}  // namespace

HtmlFormatOffsets HtmlFormatOffsetsFor(std::size_t fragmentBytes) {
    const int n = static_cast<int>(fragmentBytes);
    HtmlFormatOffsets o{};
    // For a 10-byte fragment: startHtml is 145 + 66 = 211, startFragment 211 + 44 + 26 = 281,
    // endFragment 281 + 5 + 10 + 6 = 302 and endHtml 302 + 27 + 9 = 338.
    o.startHtml = kHeaderBytes + static_cast<int>(kDocType.size());
    o.startFragment = o.startHtml + static_cast<int>(kHead.size() + kBodyStart.size());
    o.endFragment =
        o.startFragment + static_cast<int>(kDivStart.size()) + n + static_cast<int>(kDivEnd.size());
    o.endHtml = o.endFragment + static_cast<int>(kBodyEnd.size() + kDocumentEnd.size());
    return o;
}

std::string WrapHtmlFormat(std::string_view fragment) {
    const HtmlFormatOffsets o = HtmlFormatOffsetsFor(fragment.size());
    std::string block = "Version:1.0\r\n";
    block += HeaderLine("StartHTML", o.startHtml);
    block += HeaderLine("EndHTML", o.endHtml);
    block += HeaderLine("StartFragment", o.startFragment);
    block += HeaderLine("EndFragment", o.endFragment);
    block += HeaderLine("StartSelection", o.startFragment);
    block += HeaderLine("EndSelection", o.endFragment);
    block += kDocType;
    block += kHead;
    block += kBodyStart;
    block += kDivStart;
    block += fragment;
    block += kDivEnd;
    block += kBodyEnd;
    block += kDocumentEnd;
    return block;
}

std::string HtmlDocument(std::string_view fragment) {
    std::string document =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>KeyLog</title></head>"
        "<body><div>";
    document += fragment;
    document += "</div></body></html>\n";
    return document;
}

}  // namespace kv::keylog::export_
