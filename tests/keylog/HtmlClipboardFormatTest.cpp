// The CF_HTML wrapper: its header must name the exact byte offsets, since
// readers cut the document and the fragment out by them.
#include <gtest/gtest.h>

#include <string>

#include "keylog/export/HtmlClipboardFormat.h"

namespace kv::keylog::export_ {
namespace {

TEST(HtmlClipboardFormat, EmptyFragmentHeader) {
    const std::string block = WrapHtmlFormat("");
    // The seven header lines are 145 bytes together (13 + 20 + 18 + 24 + 22 + 25 + 23). With an
    // empty fragment, the 11 bytes from 281 to 292 are the bare "<div></div>", and the selection
    // has the same bounds as the fragment.
    EXPECT_EQ(block.substr(0, 145),
              "Version:1.0\r\n"
              "StartHTML:00000211\r\n"
              "EndHTML:00000328\r\n"
              "StartFragment:00000281\r\n"
              "EndFragment:00000292\r\n"
              "StartSelection:00000281\r\n"
              "EndSelection:00000292\r\n");
    EXPECT_EQ(block.size(), 328u);
}

TEST(HtmlClipboardFormat, OffsetsPointAtTheirPieces) {
    // Offsets count bytes, not characters: the last fragment is two characters in five bytes, so
    // its end is at 292 + 5 = 297. The 5000 bytes bring in ends with more digits than the other
    // cases have.
    for (const std::string& fragment :
         {std::string(), std::string("<font face=\"x\" size=4>A</font>"), std::string(5000, 'x'),
          std::string("\xC3\xA9\xE2\x88\x9A")}) {
        const std::string block = WrapHtmlFormat(fragment);
        const HtmlFormatOffsets o = HtmlFormatOffsetsFor(fragment.size());
        const auto n = static_cast<int>(fragment.size());
        EXPECT_EQ(o.startHtml, 211);
        EXPECT_EQ(o.startFragment, 281);
        EXPECT_EQ(o.endFragment, 292 + n);
        EXPECT_EQ(o.endHtml, 328 + n);
        EXPECT_EQ(static_cast<int>(block.size()), o.endHtml);
        EXPECT_EQ(block.substr(o.startHtml, 6), "<HTML>");
        // 5 and 6 are the lengths of "<div>" and "</div>", which the fragment's offsets take in.
        EXPECT_EQ(block.substr(o.startFragment, 5 + fragment.size() + 6),
                  "<div>" + fragment + "</div>");
        EXPECT_EQ(block.substr(o.endFragment), "<!--EndFragment--></BODY>\r\n</HTML>\r\n");
        char line[128];
        // Numbers padded to eight digits keep the header at one length, so the start offsets stay
        // at 211 and 281 whatever the fragment's size. For 5000 bytes the ends read 00005328 and
        // 00005292.
        std::snprintf(line, sizeof line,
                      "EndHTML:%08d\r\nStartFragment:00000281\r\nEndFragment:%08d", 328 + n,
                      292 + n);
        EXPECT_NE(block.find(line), std::string::npos) << fragment.size();
    }
}

TEST(HtmlClipboardFormat, PlainDocumentDeclaresUtf8) {
    EXPECT_EQ(HtmlDocument("<font face=\"F\" size=1>1</font>"),
              "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>KeyLog</title></head>"
              "<body><div><font face=\"F\" size=1>1</font></div></body></html>\n");
}

}  // namespace
}  // namespace kv::keylog::export_
