// Bytes -> disassembly -> assembly gives the same bytes, for every defined
// first word of the table and for arbitrary data.
#include <gtest/gtest.h>

#include <random>

#include "u8/Assembler.h"
#include "u8/Disassembler.h"
#include "u8/InstructionTable.h"
#include "u8/SelfCheck.h"

namespace kv::u8 {

namespace {

void putWord(std::vector<uint8_t>& image, uint16_t w) {
    image.push_back(static_cast<uint8_t>(w));
    image.push_back(static_cast<uint8_t>(w >> 8));
}

// Disassembles `image` and assembles the text again; returns the new image.
AssemblyResult reassemble(const std::vector<uint8_t>& image, std::string* text = nullptr) {
    const std::string dis = renderDisassembly(disassemble(image, 0));
    if (text) *text = dis;
    AssemblerOptions options;
    options.imageSize = static_cast<uint32_t>(image.size());
    return assembleText(dis, "dis.s", options);
}

}  // namespace

TEST(RoundTrip, EveryDefinedFirstWord) {
    // Each defined word once, with second words that reach the field edges;
    // a prefix is followed by an instruction it applies to. No instruction
    // may straddle a 64K segment, so the image is padded with NOPs there.
    const uint16_t seconds[] = {0x0000, 0xFFFF, 0x8000, 0x7FFF, 0x1234, 0xFFFE};
    std::vector<uint8_t> image;
    size_t nth = 0;
    for (uint32_t w = 0; w < 0x10000; ++w) {
        const InstructionForm* f = decode(static_cast<uint16_t>(w));
        if (!f) continue;
        while ((image.size() & 0xFFFF) > 0xFFF0) putWord(image, 0xFE8F);
        putWord(image, static_cast<uint16_t>(w));
        if (f->isPrefix()) putWord(image, 0x9030);  // L R0, [EA]
        if (f->words == 2) putWord(image, seconds[nth++ % std::size(seconds)]);
    }
    std::string text;
    const AssemblyResult r = reassemble(image, &text);
    ASSERT_TRUE(r.ok) << r.errorText().substr(0, 2000);
    EXPECT_TRUE(r.image == image);
    EXPECT_EQ(text.find(".dw"), std::string::npos) << "a defined word came out as data";
}

TEST(RoundTrip, ArbitraryBytesIncludingUndefinedWordsAndOrphanPrefixes) {
    std::mt19937 rng(770);
    std::vector<uint8_t> image(0x20001);  // odd length: a lone last byte
    for (auto& b : image) b = static_cast<uint8_t>(rng());
    // An orphan prefix (before a non-prefixable NOP) and one at the very end.
    image[0x100] = 0x01, image[0x101] = 0xE3, image[0x102] = 0x8F, image[0x103] = 0xFE;
    image[0x1FFFE] = 0x9F, image[0x1FFFF] = 0xFE;
    const AssemblyResult r = reassemble(image);
    ASSERT_TRUE(r.ok) << r.errorText().substr(0, 2000);
    EXPECT_TRUE(r.image == image);
}

TEST(RoundTrip, DisassemblerShowsWhatItCannotDecodeAsData) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {{0xFF, 0xCF}, {".dw 0CFFFh"}},                     // condition F
        {{0x01, 0xE3, 0x8F, 0xFE}, {".dw 0E301h", "NOP"}},  // prefix before NOP
        {{0x01, 0xE3, 0x20, 0x90}, {"L R0, 1:[ER2]"}},      // prefix merged
        {{0x0C, 0xF0}, {".dw 0F00Ch"}},                     // LEA Dadr cut off
        {{0x8F, 0xFE, 0x12}, {"NOP", ".db 12h"}},           // lone last byte
        {{0xFF, 0xCE}, {"BAL 00000h"}},
    };
    for (const Case& c : cases) {
        const auto lines = disassemble(c.bytes, 0);
        std::vector<std::string> texts;
        for (const auto& l : lines) texts.push_back(l.text);
        EXPECT_EQ(texts, c.texts);
    }
}

TEST(RoundTrip, BaseAddressPlacesBranchTargetsAndOrg) {
    const std::vector<uint8_t> bytes = {0xFF, 0xCE, 0x01,
                                        0xF1, 0x44, 0x23};  // BAL self; BL 1:2344h
    const auto lines = disassemble(bytes, 0x12340);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "BAL 12340h");
    EXPECT_EQ(lines[1].text, "BL 12344h");
    EXPECT_EQ(renderDisassembly(lines).rfind("        .org 12340h\n", 0), 0u);
}

TEST(RoundTrip, SelfCheckCoversEveryFormAndHolds) {
    const SelfCheckResult r = runSelfCheck();
    EXPECT_TRUE(r.ok) << r.report;
}

}  // namespace kv::u8
