// Directives, macros, includes, expressions, symbols and the listing.
#include <gtest/gtest.h>

#include <map>

#include "tests/u8/AsmTestUtil.h"

namespace kv::u8 {

using Words = std::vector<uint16_t>;

namespace {

// ADD_FAILURE records the failure but doesn't leave the function, so a value must still be
// returned; the test then goes on with -1.
int64_t symbol(const AssemblyResult& r, const std::string& name) {
    for (const auto& s : r.symbols)
        if (s.name == name) return s.value;
    ADD_FAILURE() << "no symbol " << name;
    return -1;
}

// Does no range check: a + n must lie within the image. A failed assembly has an empty image, so
// callers assert r.ok first.
std::vector<uint8_t> bytesAt(const AssemblyResult& r, uint32_t a, size_t n) {
    return {r.image.begin() + a, r.image.begin() + a + static_cast<ptrdiff_t>(n)};
}

}  // namespace

TEST(AssemblerFeatures, ExpressionsAndNumberForms) {
    // tbl is placed at 12344h only to give the operators something to split: low 44h, high 23h,
    // segment 1. The output then goes back to 0: 4 bytes, 6 words from 4, 10 bytes from 16 and 5
    // bytes from 26. The final $ gives 26, the address where its .db starts, not the 30 where its
    // own byte lands.
    const auto r = assemble(
        "  .org 12344h\n"
        "tbl:\n"
        "  .org 0\n"
        "  .db low tbl, high(tbl), seg tbl, segment(tbl)\n"
        "  .dw offset(tbl), 1 + 2 * 3, (1 + 2) * 3, 1 << 4 | 1, 0F0h & 3Ch ^ 0FFh, -1\n"
        "  .db 0FFH, 0x7f, 1010B, 0b11, 17o, 'A', '\\n', 7 / 2, 7 % 4, ~0 & 0Fh\n"
        "  .db 2 > 1, 1 == 2, 1 != 2 && 3, !0, $\n");
    ASSERT_TRUE(r.ok) << r.errorText();
    EXPECT_EQ(bytesAt(r, 0, 4), (std::vector<uint8_t>{0x44, 0x23, 0x01, 0x01}));
    EXPECT_EQ(wordsAt(r, 4, 6), (Words{0x2344, 7, 9, 0x11, (0xF0 & 0x3C) ^ 0xFF, 0xFFFF}));
    EXPECT_EQ(bytesAt(r, 16, 10),
              (std::vector<uint8_t>{0xFF, 0x7F, 10, 3, 15, 'A', '\n', 3, 3, 0x0F}));
    EXPECT_EQ(bytesAt(r, 26, 5), (std::vector<uint8_t>{1, 0, 1, 1, 26}));
}

TEST(AssemblerFeatures, DataAndSpaceDirectives) {
    AssemblerOptions options;
    // A fill other than 0 tells bytes left by .ds and .align from zeros that were written, such as
    // the one ending .asciz.
    options.fill = 0xAA;
    options.imageSize = 0x40;
    const auto r = assemble(
        "  .ascii \"ab\"\n"
        "  .asciz \"c\\x01\"\n"
        "  .ds 2\n"
        "  .ds 2, 55h\n"
        "  .align 4\n"
        "here:\n"
        "  .dw here\n",
        options);
    ASSERT_TRUE(r.ok) << r.errorText();
    // The strings take 0 to 4, the two .ds 5 to 8, and .align 4 fills 9 to 11, so here is 0Ch and
    // its word is stored low byte first.
    EXPECT_EQ(bytesAt(r, 0, 14), (std::vector<uint8_t>{'a', 'b', 'c', 1, 0, 0xAA, 0xAA, 0x55, 0x55,
                                                       0xAA, 0xAA, 0xAA, 0x0C, 0x00}));
    EXPECT_EQ(r.image.size(), 0x40u);
}

TEST(AssemblerFeatures, LabelsInOtherSegmentsAndFarBranches) {
    const auto r = assemble(
        "  .org 100h\n"
        "main:\n"
        "  BL  helper\n"
        "  B   2:0\n"
        "  .org 10000h\n"
        "helper:\n"
        "  BAL helper\n");
    ASSERT_TRUE(r.ok) << r.errorText();
    EXPECT_EQ(symbol(r, "helper"), 0x10000);
    // The far forms take two words: the first carries the target's segment in bits 8 to 11, here 1
    // and 2, and the second the offset.
    EXPECT_EQ(wordsAt(r, 0x100, 4), (Words{0xF101, 0x0000, 0xF200, 0x0000}));
    // The low byte FFh is -1 word from the next instruction, which is the branch itself.
    EXPECT_EQ(wordsAt(r, 0x10000, 1), (Words{0xCEFF}));
}

TEST(AssemblerFeatures, LocalLabelsBelongToTheirGlobalLabel) {
    const auto r = assemble(
        "first:\n"
        ".loop: BAL .loop\n"
        "second:\n"
        "  NOP\n"
        ".loop: BAL .loop\n"
        "  BAL first.loop\n");
    ASSERT_TRUE(r.ok) << r.errorText();
    EXPECT_EQ(symbol(r, "first.loop"), 0);
    EXPECT_EQ(symbol(r, "second.loop"), 4);
    // This branch is at 6 and counts from 8; first.loop at 0 is 4 words back, hence FCh.
    EXPECT_EQ(wordsAt(r, 6, 1), (Words{0xCEFC}));
}

TEST(AssemblerFeatures, MacrosWithDefaultsUniqueLabelsAndNesting) {
    // Both WAIT calls expand under the same global label, start, so without the unique number from
    // \@ their .w labels would clash. The second LDW is written in lower case and leaves out lo
    // and hi, which checks the name match and the defaults.
    const auto r = assemble(
        ".macro LDW reg, lo=0, hi=0\n"
        "  MOV R\\reg, #\\lo\n"
        "  MOV R\\()\\reg\\()1, #\\hi\n"  // \() ends a parameter name: reg=1 gives R11
        ".endm\n"
        ".macro WAIT count\n"
        "  MOV R0, #\\count\n"
        ".w\\@: ADD R0, #-1\n"
        "  BNE .w\\@\n"
        ".endm\n"
        ".macro TWICE\n"
        "  WAIT 2\n"
        "  WAIT 3\n"
        ".endm\n"
        "start:\n"
        "  LDW 1, 34h, 12h\n"
        "  ldw 1\n"
        "  TWICE\n");
    ASSERT_TRUE(r.ok) << r.errorText();
    EXPECT_EQ(wordsAt(r, 0, 4), (Words{0x0134, 0x0B12, 0x0100, 0x0B00}));
    // Each WAIT has its own loop label, so each branch goes back two words.
    EXPECT_EQ(wordsAt(r, 8, 6), (Words{0x0002, 0x10FF, 0xC8FE, 0x0003, 0x10FF, 0xC8FE}));
}

TEST(AssemblerFeatures, ConditionalsRepeatAndCommandLineDefines) {
    AssemblerOptions options;
    options.defines = {{"MODEL", 2}, {"DEBUG", 1}};
    const auto r = assemble(
        "  .if MODEL == 1\n"
        "  .db 1\n"
        "  .elseif MODEL == 2\n"
        "  .db 2\n"
        "  .if 0\n"
        "  .db 99\n"
        "  .else\n"
        "  .db 3\n"
        "  .endif\n"
        "  .else\n"
        "  .db 4\n"
        "  .endif\n"
        "  .ifdef DEBUG\n"
        "  .db 5\n"
        "  .endif\n"
        "  .ifndef RELEASE\n"
        "  .rept 3\n"
        "  .db 6\n"
        "  .endr\n"
        "  .endif\n"
        "LIMIT .equ 2\n"
        "  .if LIMIT > 1\n"
        "  .db 7\n"
        "  .endif\n"
        "  .if 0\n"
        "  this line is never parsed\n"
        "  .endif\n",
        options);
    ASSERT_TRUE(r.ok) << r.errorText();
    // The 0 at the end is fill: it shows that no skipped branch emitted a byte after the 7.
    EXPECT_EQ(bytesAt(r, 0, 8), (std::vector<uint8_t>{2, 3, 5, 6, 6, 6, 7, 0}));
    EXPECT_EQ(symbol(r, "MODEL"), 2);
}

TEST(AssemblerFeatures, IncludesResolveBesideTheIncluderThenOnTheSearchPath) {
    // b.s is found beside a.s in src/lib, while common.s and blob.bin are not in src and come from
    // inc. The 0 after 0Ch keeps the MOV at an even address, and blob.bin needs an explicit length
    // because it contains a zero byte.
    const std::map<std::string, std::string> files = {
        {"src/main.s", "  .include \"lib/a.s\"\n  .include \"common.s\"\n  .incbin \"blob.bin\"\n"},
        {"src/lib/a.s", "  .include \"b.s\"\n  .db 0Ah\n"},
        {"src/lib/b.s", "  .db 0Bh\n"},
        {"inc/common.s", "  .db 0Ch, 0\n  MOV R0, #undefined_here\n"},
        {"inc/blob.bin", std::string("\x01\x00\x02", 3)},
    };
    AssemblerOptions options;
    options.includeDirs = {"inc"};
    // Replaces the disk with the map. Returning nullopt for a path that isn't there lets the
    // lookup move on to the next directory.
    options.readFile = [&](const std::string& path) -> std::optional<std::string> {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
    const auto bad = assembleFile("src/main.s", options);
    ASSERT_FALSE(bad.ok);
    EXPECT_EQ(bad.errors[0].text(), "inc/common.s:2: undefined symbol 'undefined_here'");

    // The same files now assemble, because the missing symbol comes from the options; its 42h
    // becomes the fifth byte.
    options.defines = {{"undefined_here", 0x42}};
    const auto r = assembleFile("src/main.s", options);
    ASSERT_TRUE(r.ok) << r.errorText();
    EXPECT_EQ(bytesAt(r, 0, 9),
              (std::vector<uint8_t>{0x0B, 0x0A, 0x0C, 0, 0x42, 0x00, 0x01, 0x00, 0x02}));
}

TEST(AssemblerFeatures, SymbolMapIsSortedByNameWithFiveHexDigits) {
    const auto r = assemble(
        "zeta .equ -2\n"
        "  .org 12340h\n"
        "alpha: NOP\n"
        "Mid = 7\n"
        "Tight=Mid+1\n");
    ASSERT_TRUE(r.ok) << r.errorText();
    // Names sort by character code, so capitals come before small letters, and a negative value
    // has its sign before 0x.
    EXPECT_EQ(r.symbolMap(), "Mid 0x00007\nTight 0x00008\nalpha 0x12340\nzeta -0x00002\n");
    const auto parsed = parseSymbolMap(r.symbolMap());
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 4u);
    EXPECT_EQ((*parsed)[2].value, 0x12340);
    EXPECT_EQ((*parsed)[3].value, -2);
}

TEST(AssemblerFeatures, ListingShowsAddressWordsAndSourceAndAssemblesAgain) {
    AssemblerOptions options;
    options.makeListing = true;
    // The source places code at 10000h, so the image must reach into the second segment.
    options.imageSize = 0x20000;
    const std::string src =
        ".macro TWO\n  NOP\n  NOP\n.endm\n"
        "  .org 100h\n"
        "start: L R0, 1:[ER2]   ; comment\n"
        "  TWO\n"
        "  .dw start, 0ABCDh\n"
        "  .ds 3\n"
        "  .db \"xyz\"\n"
        "  .org 10000h\n"
        "  BAL start2\n"
        "start2:\n";
    const auto r = assemble(src, options);
    ASSERT_TRUE(r.ok) << r.errorText();
    // Address, words and original source all stand behind a semicolon, so to the assembler a
    // listing line is just the instruction and a comment.
    EXPECT_NE(r.listing.find("        L R0, 1:[ER2]                    ; 00100  E301 9020     | "
                             "start: L R0, 1:[ER2]   ; comment"),
              std::string::npos)
        << r.listing;
    // The listing has to keep .org, or the code after it would land elsewhere when the listing is
    // assembled.
    EXPECT_NE(r.listing.find(".org 10000h"), std::string::npos);
    const auto again = assembleText(r.listing, "t.lst", options);
    ASSERT_TRUE(again.ok) << again.errorText();
    EXPECT_TRUE(again.image == r.image);
}

}  // namespace kv::u8
