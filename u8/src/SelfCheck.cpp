/*
 * Tests the assembler and the disassembler against each other on one built-in source. The sample
 * is assembled once, and its image is searched for every form of the instruction table. Then the
 * disassembly and the listing made from that first run are each assembled, and both images must
 * equal the first byte for byte. Findings collect in one report string, and an empty one at the
 * end means success.
 */
#include "u8/SelfCheck.h"

#include <vector>

#include "u8/Assembler.h"
#include "u8/Disassembler.h"
#include "u8/InstructionTable.h"

namespace kv::u8 {

namespace {

// A form added to kForms needs a line here, or the coverage check fails. The values sit on purpose
// at edges: -32 and 31 are the ends of the short displacement range that layout tests for, while
// 1234h and 10h call for the long form. Branches go both backward and forward, so addresses known
// at once and those known only after another pass are both used. The label far lies at 10000h, in
// the second 64K segment.
constexpr std::string_view kSample = R"(; Every instruction form at least once.
        .org 0100h
start:  MOV   R1, R2
        ADD   R3, R4
        AND   R5, R6
        OR    R7, R8
        XOR   R9, R10
        CMPC  R11, R12
        ADDC  R13, R14
        CMP   R15, R0
        SUB   R0, R1
        SUBC  R2, R3
        SLL   R4, R5
        SLLC  R6, R7
        SRL   R8, R9
        SRLC  R10, R11
        SRA   R12, R13
        DAA   R0
        DAS   R1
        NEG   R2
        EXTBW ER14
        MOV   R0, #12h
        ADD   R1, #-1
        AND   R2, #0FFh
        OR    R3, #1
        XOR   R4, #80h
        CMPC  R5, #7
        ADDC  R6, #-128
        CMP   R7, #255
        SLL   R0, #0
        SLLC  R1, #7
        SRL   R2, #3
        SRLC  R3, #4
        SRA   R4, #5
        MOV   ER0, ER2
        ADD   ER4, ER6
        CMP   ER8, ER10
        MOV   ER2, #-64
        ADD   ER0, #63
        MUL   ER0, R2
        DIV   ER4, R9
        L     R0, [ER2]
        ST    R1, [ER4]
        L     R2, 1234h[ER6]
        ST    R3, -2[ER8]
        L     R4, 0F000h
        ST    R5, 1234h
        L     R6, [EA]
        ST    R7, [EA]
        L     R8, [EA+]
        ST    R9, [EA+]
        L     R10, -32[BP]
        L     R11, 31[FP]
        ST    R12, 0[BP]
        ST    R13, -1[FP]
        L     ER0, [ER2]
        ST    ER2, [ER14]
        L     ER4, 10h[ER6]
        ST    ER6, 100h[FP]
        L     ER8, 0D000h
        ST    ER10, 0D002h
        L     ER12, [EA]
        ST    ER14, [EA]
        L     ER0, [EA+]
        ST    ER2, [EA+]
        L     ER4, 5[BP]
        L     ER6, -2[FP]
        ST    ER8, 7[BP]
        ST    ER10, -8[FP]
        L     XR0, [EA]
        ST    XR4, [EA]
        L     XR8, [EA+]
        ST    XR12, [EA+]
        L     QR0, [EA]
        ST    QR8, [EA]
        L     QR0, [EA+]
        ST    QR8, [EA+]
        ADD   SP, #-4
        MOV   SP, ER14
        MOV   ER14, SP
        MOV   PSW, R0
        MOV   PSW, #0
        MOV   R1, PSW
        MOV   EPSW, R2
        MOV   R3, EPSW
        MOV   ELR, ER4
        MOV   ER6, ELR
        MOV   ECSR, R5
        MOV   R7, ECSR
        EI
        DI
        SC
        RC
        CPLC
        SB    R3.5
        TB    R4.0
        RB    R5.7
        SB    0F020h.3
        TB    1234h.7
        RB    0F000h.0
        PUSH  R0
        PUSH  ER2
        PUSH  XR4
        PUSH  QR8
        POP   R1
        POP   ER4
        POP   XR8
        POP   QR0
        PUSH  ELR, EPSW, LR, EA
        POP   EA, LR, PSW, PC
        LEA   [ER2]
        LEA   10h[ER4]
        LEA   1234h
        INC   [EA]
        DEC   [EA]
        B     far
        BL    1:2345h
        B     ER2
        BL    ER4
        RT
        RTI
back:   BGE   back
        BLT   back
        BGT   back
        BLE   back
        BGES  back
        BLTS  back
        BGTS  back
        BLES  forward
        BNE   forward
        BEQ   forward
        BNV   forward
        BOV   forward
        BPS   forward
        BNS   forward
        BAL   forward
forward:
        SWI   #1
        SWI   #63
        BRK
        NOP
        MOV   CR0, R1
        MOV   R2, CR3
        MOV   CR4, [EA]
        MOV   CR5, [EA+]
        MOV   CER6, [EA]
        MOV   CER8, [EA+]
        MOV   CXR4, [EA]
        MOV   CXR8, [EA+]
        MOV   CQR0, [EA]
        MOV   CQR8, [EA+]
        MOV   [EA], CR1
        MOV   [EA+], CR2
        MOV   [EA], CER4
        MOV   [EA+], CER6
        MOV   [EA], CXR0
        MOV   [EA+], CXR12
        MOV   [EA], CQR8
        MOV   [EA+], CQR0
        L     R0, 1:[ER2]
        L     R1, R4:[ER2]
        ST    ER0, DSR:[EA+]
        SB    2:0F020h.1
        MOV   R7:[EA], CR1
        .org  10000h
far:    NOP
        BAL   far
)";

// Marks every form that occurs in the image (prefixes included).
std::vector<bool> formsUsed(const std::vector<uint8_t>& image) {
    // Steps through the image from byte 0 as a sequence of instructions, so the bytes in front of
    // the sample's origin are decoded as well. The flags are set by the form's op but read by
    // table position in runSelfCheck, so op must equal the form's index in kForms.
    std::vector<bool> used(kForms.size(), false);
    // Two bytes are needed for a word; a single one left at the end is not read.
    for (size_t pos = 0; pos + 1 < image.size();) {
        // Words are stored low byte first: 34 12 is read as 0x1234.
        const uint16_t w = static_cast<uint16_t>(image[pos] | image[pos + 1] << 8);
        const InstructionForm* f = decode(w);
        if (f) used[static_cast<size_t>(f->op)] = true;
        // Moves past the operand words too, so they are not taken for instructions: a form of two
        // words advances 4 bytes. A word that decodes to nothing advances 2.
        pos += f ? 2u * f->words : 2u;
    }
    return used;
}

}  // namespace

std::string_view selfCheckSample() { return kSample; }

// Apart from a sample that does not assemble, a fault does not end the check, so one report can
// name uncovered forms and both round trips together.
SelfCheckResult runSelfCheck() {
    SelfCheckResult r;
    AssemblerOptions options;
    // Two segments of 64K, because the sample places code at 10000h.
    options.imageSize = 0x20000;
    // The last of the three assemblies takes this listing as its source.
    options.makeListing = true;
    const AssemblyResult first = assembleText(kSample, "self-check.s", options);
    if (!first.ok) {
        // The steps below all need the first image, so there is nothing further to check.
        r.report = "the sample does not assemble:\n" + first.errorText();
        return r;
    }
    const std::vector<bool> used = formsUsed(first.image);
    for (size_t i = 0; i < kForms.size(); ++i) {
        // The index in the message tells apart forms that share a mnemonic.
        if (!used[i])
            r.report += "form not covered by the sample: " + std::string(kForms[i].mnemonic) +
                        " #" + std::to_string(i) + "\n";
    }
    // Covers the image from address 0 to its end, fill included, and not just the sample's
    // statements.
    const std::string disassembly = renderDisassembly(disassemble(first.image, 0));
    // The options are the same in all three runs, so image size and fill agree and the images can
    // be compared whole.
    const AssemblyResult again = assembleText(disassembly, "self-check.dis", options);
    if (!again.ok)
        r.report += "the disassembly does not assemble:\n" + again.errorText();
    else if (again.image != first.image)
        r.report += "the disassembly assembles to different bytes\n";
    // The listing shows only what was emitted, with an .org at each gap; the bytes in between come
    // back from the fill option.
    const AssemblyResult fromListing = assembleText(first.listing, "self-check.lst", options);
    if (!fromListing.ok)
        r.report += "the listing does not assemble:\n" + fromListing.errorText();
    else if (fromListing.image != first.image)
        r.report += "the listing assembles to different bytes\n";
    // Tested before the success text is stored in the same string.
    r.ok = r.report.empty();
    if (r.ok)
        r.report = "self-check passed: " + std::to_string(kForms.size()) +
                   " instruction forms assembled, disassembled and assembled again\n";
    return r;
}

}  // namespace kv::u8
