// Encodings of single source lines, from the reference examples and the edges
// of every operand range.
#include <gtest/gtest.h>

#include "tests/u8/AsmTestUtil.h"

namespace kv::u8 {

using Words = std::vector<uint16_t>;

// Whole word lists are compared, so a missing or extra word fails as well as a wrong one. A DSR
// prefix comes first, then the instruction word, then any address or displacement word.
struct Case {
    const char* source;
    Words words;
};

// Branch distances count words from the next instruction. "BNE $ + 2 + 8" lands 8 bytes past it,
// which is 4 words, so the low byte is 04. "BAL $" goes back 2 bytes, or -1 word, giving FF.
TEST(Encoding, ReferenceExamples) {
    const Case cases[] = {
        {"NOP", {0xFE8F}},
        {"MOV R0, #12h", {0x0012}},
        {"MOV ER2, #-1", {0xE27F}},
        {"ADD ER0, #-2", {0xE0FE}},
        {"ADD R3, R5", {0x8351}},
        {"L ER0, [EA+]", {0x9052}},
        {"ST R0, 1234h", {0x9011, 0x1234}},
        {"L R0, 1:[ER2]", {0xE301, 0x9020}},
        {"L R1, R4:[ER2]", {0x904F, 0x9120}},
        {"ST ER0, DSR:[EA+]", {0xFE9F, 0x9053}},
        {"L ER0, -2[FP]", {0xB07E}},
        {"ST R2, 5[BP]", {0xD285}},
        {"L ER4, 10h[ER6]", {0xA468, 0x0010}},
        {"BL 1:2345h", {0xF101, 0x2345}},
        {"B ER2", {0xF022}},
        {"BNE $ + 2 + 8", {0xC804}},
        {"BAL $", {0xCEFF}},
        {"PUSH LR, EA", {0xF9CE}},
        {"POP EA, PC", {0xF38E}},
        {"POP PC", {0xF28E}},
        {"PUSH ELR, EPSW, LR, EA", {0xFFCE}},
        {"SWI #1", {0xE501}},
        {"EXTBW ER0", {0x810F}},
        {"SB R3.5", {0xA350}},
        {"TB 1234h.7", {0xA0F1, 0x1234}},
        {"MOV SP, ER14", {0xA1EA}},
        {"MOV ER14, SP", {0xAE1A}},
        {"ADD SP, #-4", {0xE1FC}},
        {"LEA 1234h", {0xF00C, 0x1234}},
        {"MUL ER0, R2", {0xF024}},
        {"DIV ER0, R2", {0xF029}},
        {"SLL R1, #3", {0x913A}},
        {"MOV PSW, #0", {0xE900}},
        // A load from segment 1 through its DSR prefix, and the remaining fixed words.
        {"L R0, 1:1234h", {0xE301, 0x9010, 0x1234}},
        {"EXTBW ER2", {0x832F}},
        {"EXTBW ER14", {0x8FEF}},
        {"EI", {0xED08}},
        {"DI", {0xEBF7}},
        {"SC", {0xED80}},
        {"RC", {0xEB7F}},
        {"CPLC", {0xFECF}},
        {"RT", {0xFE1F}},
        {"RTI", {0xFE0F}},
        {"BRK", {0xFFFF}},
        {"INC [EA]", {0xFE2F}},
        {"DEC DSR:[EA]", {0xFE9F, 0xFE3F}},
        {"MOV ELR, ER4", {0xA40D}},
        {"push lr, ea", {0xF9CE}},  // case does not matter
    };
    // The check is an EXPECT, so one wrong encoding does not hide the rest. The streamed source
    // line tells which case failed.
    for (const Case& c : cases) {
        std::string errors;
        EXPECT_EQ(encodeLine(c.source, &errors), c.words) << c.source << "\n" << errors;
    }
}

// Each value sits on the last step of its field. MOV ER0 keeps seven bits in two's complement, so
// -64 becomes 40h and 63 becomes 3Fh. ADD R0 takes a byte written either way, so both -128 (80h)
// and 255 (FFh) are accepted.
TEST(Encoding, RangeEdgesAndDisplacementSelection) {
    const Case cases[] = {
        {"MOV ER0, #-64", {0xE040}},
        {"MOV ER0, #63", {0xE03F}},
        {"ADD R0, #-128", {0x1080}},
        {"ADD R0, #255", {0x10FF}},
        {"ADD SP, #127", {0xE17F}},
        {"SRA R0, #7", {0x907E}},
        {"SWI #63", {0xE53F}},
        // Disp6 while -32..31, Disp16 through ER12/ER14 beyond.
        {"L R0, -32[BP]", {0xD020}},
        {"L R0, 31[FP]", {0xD05F}},
        {"L R0, -33[BP]", {0x90C8, 0xFFDF}},
        {"L R0, 32[FP]", {0x90E8, 0x0020}},
        {"ST ER4, 100h[FP]", {0xA4E9, 0x0100}},
        // Written as ER12 it is always the Disp16 form.
        {"L R0, 5[ER12]", {0x90C8, 0x0005}},
        {"L R0, [BP]", {0x90C0}},
        // Relative reach: -256 .. +254 bytes from the next instruction.
        {"BAL $ + 2 - 256", {0xCE80}},
        {"BAL $ + 2 + 254", {0xCE7F}},
    };
    for (const Case& c : cases) {
        std::string errors;
        EXPECT_EQ(encodeLine(c.source, &errors), c.words) << c.source << "\n" << errors;
    }
}

// The length of an instruction depends here on a symbol defined after it. The value -4 fits six
// bits as 3Ch, and with the FP bit 40h the word ends in 7Ch. 40h is 64, beyond 31, so the second
// load needs a displacement word and the two instructions fill three words.
TEST(Encoding, ForwardConstantStillGetsTheShortForm) {
    const auto r = assemble(
        "        .org 100h\n"
        "        L ER0, slot[FP]\n"
        "        L ER0, far_slot[FP]\n"
        "slot    .equ -4\n"
        "far_slot .equ 40h\n");
    // Stops here on failure, so that no words are read from an assembly that produced errors.
    ASSERT_TRUE(r.ok) << r.errorText();
    EXPECT_EQ(wordsAt(r, 0x100, 3), (Words{0xB07C, 0xA0E8, 0x0040}));
}

}  // namespace kv::u8
