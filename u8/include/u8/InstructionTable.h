// The U8 instruction set as one table. The assembler's encoder, the
// disassembler and the simulator's decoder are all driven from it, so they
// cannot disagree about an encoding.
//
// The comments beside the entries say how much each execution rule rests on:
//   (R)  the core's behaviour as recalled from its reference manual and not
//        confirmed by a second source: very likely, and worth a unit test.
//   (A)  no source says: a choice of ours that keeps the simulator
//        deterministic. Code that relies on it is outside what the real
//        core promises.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "u8/OperandKinds.h"

namespace kv::u8 {

// One value per instruction form, in table order (kForms[i].op == Op(i)).
// New forms are only ever appended before Count.
// clang-format off
enum class Op : uint8_t {
    // Byte ALU, register-register
    MovRR, AddRR, AndRR, OrRR, XorRR, CmpcRR, AddcRR, CmpRR, SubRR, SubcRR,
    // Byte shifts by register
    SllRR, SllcRR, SrlRR, SrlcRR, SraRR,
    // Decimal adjust, negate, sign extension
    Daa, Das, Neg, Extbw,
    // Byte ALU, immediate
    MovRI, AddRI, AndRI, OrRI, XorRI, CmpcRI, AddcRI, CmpRI,
    // Byte shifts by immediate
    SllRI, SllcRI, SrlRI, SrlcRI, SraRI,
    // Word arithmetic, multiply, divide
    MovERR, AddERR, CmpERR, MovERI, AddERI, Mul, Div,
    // Byte loads and stores
    LRInd, StRInd, LRDisp16, StRDisp16, LRDadr, StRDadr, LREa, StREa, LREaInc, StREaInc,
    LRBp, LRFp, StRBp, StRFp,
    // Word loads and stores
    LERInd, StERInd, LERDisp16, StERDisp16, LERDadr, StERDadr, LEREa, StEREa, LEREaInc,
    StEREaInc, LERBp, LERFp, StERBp, StERFp,
    // Double and quad word loads and stores
    LXREa, StXREa, LXREaInc, StXREaInc, LQREa, StQREa, LQREaInc, StQREaInc,
    // Control registers
    AddSpI, MovSpER, MovERSp, MovPswR, MovPswI, MovRPsw, MovEpswR, MovREpsw, MovElrER, MovERElr,
    MovEcsrR, MovREcsr,
    // PSW bits
    Ei, Di, Sc, Rc, Cplc,
    // Bit manipulation
    SbR, TbR, RbR, SbD, TbD, RbD,
    // Stack
    PushR, PushER, PushXR, PushQR, PopR, PopER, PopXR, PopQR, PushList, PopList,
    // EA loads, memory increment/decrement
    LeaInd, LeaDisp16, LeaDadr, IncEa, DecEa,
    // Branches, calls, returns
    BCadr, BlCadr, BER, BlER, Rt, Rti,
    Bge, Blt, Bgt, Ble, Bges, Blts, Bgts, Bles, Bne, Beq, Bnv, Bov, Bps, Bns, Bal,
    // Software interrupt, break, no-operation
    Swi, Brk, Nop,
    // Coprocessor transfers
    MovCRR, MovRCR, MovCREa, MovCREaInc, MovCEREa, MovCEREaInc, MovCXREa, MovCXREaInc,
    MovCQREa, MovCQREaInc, MovEaCR, MovEaIncCR, MovEaCER, MovEaIncCER, MovEaCXR, MovEaIncCXR,
    MovEaCQR, MovEaIncCQR,
    // Data-segment prefixes (separate one-word instructions)
    PrefixImm, PrefixReg, PrefixDsr,
    Count
};

enum FormFlag : uint8_t {
    kPrefixable = 1,  // a data-segment prefix may stand before it
    kIsPrefix = 2,    // it is a data-segment prefix itself
};

struct InstructionForm {
    Op op;
    std::string_view mnemonic;  // upper case, as the assembler accepts it
    std::array<OperandKind, 2> operands;
    uint16_t pattern;  // first word: (w & mask) == pattern
    uint16_t mask;
    uint8_t words;  // 1, or 2 when a second word follows
    uint8_t flags;  // FormFlag bits

    constexpr int operandCount() const {
        return operands[0] == OperandKind::None ? 0 : operands[1] == OperandKind::None ? 1 : 2;
    }
    constexpr bool prefixable() const { return flags & kPrefixable; }
    constexpr bool isPrefix() const { return flags & kIsPrefix; }
};

namespace detail {
using K = OperandKind;
inline constexpr uint8_t P = kPrefixable;
constexpr InstructionForm f(Op op, std::string_view m, K a, K b, uint16_t pattern, uint16_t mask,
                            uint8_t words = 1, uint8_t flags = 0) {
    return InstructionForm{op, m, {a, b}, pattern, mask, words, flags};
}
}  // namespace detail

// Masks are the strict canonical ones: fixed zero bits of wider register
// numbers are part of the mask, so an odd ERn (and the like) decodes to no form.
inline constexpr std::array<InstructionForm, static_cast<size_t>(Op::Count)> kForms = [] {
    using namespace detail;
    using enum Op;
    using enum OperandKind;
    return std::array<InstructionForm, static_cast<size_t>(Op::Count)>{{
        f(MovRR, "MOV", RegN, RegM, 0x8000, 0xF00F),
        f(AddRR, "ADD", RegN, RegM, 0x8001, 0xF00F),
        f(AndRR, "AND", RegN, RegM, 0x8002, 0xF00F),
        f(OrRR, "OR", RegN, RegM, 0x8003, 0xF00F),
        f(XorRR, "XOR", RegN, RegM, 0x8004, 0xF00F),
        // CMPC/ADDC/SUBC: sticky Z (R).
        f(CmpcRR, "CMPC", RegN, RegM, 0x8005, 0xF00F),
        f(AddcRR, "ADDC", RegN, RegM, 0x8006, 0xF00F),
        f(CmpRR, "CMP", RegN, RegM, 0x8007, 0xF00F),
        f(SubRR, "SUB", RegN, RegM, 0x8008, 0xF00F),
        f(SubcRR, "SUBC", RegN, RegM, 0x8009, 0xF00F),
        // Register shift count: bits 2-0 of Rm (R); count 0 leaves Rn and C (R);
        // SLLC R0 / SRLC R15 take their neighbour modulo 16 (A).
        f(SllRR, "SLL", RegN, RegM, 0x800A, 0xF00F),
        f(SllcRR, "SLLC", RegN, RegM, 0x800B, 0xF00F),
        f(SrlRR, "SRL", RegN, RegM, 0x800C, 0xF00F),
        f(SrlcRR, "SRLC", RegN, RegM, 0x800D, 0xF00F),
        f(SraRR, "SRA", RegN, RegM, 0x800E, 0xF00F),
        // DAA/DAS: adjustment table (R), resulting HC (A).
        f(Daa, "DAA", RegN, None, 0x801F, 0xF0FF),
        f(Das, "DAS", RegN, None, 0x803F, 0xF0FF),
        f(Neg, "NEG", RegN, None, 0x805F, 0xF0FF),
        // Both register fields must agree; decode() checks it.
        f(Extbw, "EXTBW", ERegExtbw, None, 0x810F, 0xF11F),
        f(MovRI, "MOV", RegN, Imm8, 0x0000, 0xF000),
        f(AddRI, "ADD", RegN, Imm8, 0x1000, 0xF000),
        f(AndRI, "AND", RegN, Imm8, 0x2000, 0xF000),
        f(OrRI, "OR", RegN, Imm8, 0x3000, 0xF000),
        f(XorRI, "XOR", RegN, Imm8, 0x4000, 0xF000),
        f(CmpcRI, "CMPC", RegN, Imm8, 0x5000, 0xF000),
        f(AddcRI, "ADDC", RegN, Imm8, 0x6000, 0xF000),
        f(CmpRI, "CMP", RegN, Imm8, 0x7000, 0xF000),
        f(SllRI, "SLL", RegN, Width3, 0x900A, 0xF08F),
        f(SllcRI, "SLLC", RegN, Width3, 0x900B, 0xF08F),
        f(SrlRI, "SRL", RegN, Width3, 0x900C, 0xF08F),
        f(SrlcRI, "SRLC", RegN, Width3, 0x900D, 0xF08F),
        f(SraRI, "SRA", RegN, Width3, 0x900E, 0xF08F),
        f(MovERR, "MOV", ERegN, ERegM, 0xF005, 0xF11F),
        // Word HC is the carry out of bit 11 (R).
        f(AddERR, "ADD", ERegN, ERegM, 0xF006, 0xF11F),
        f(CmpERR, "CMP", ERegN, ERegM, 0xF007, 0xF11F),
        f(MovERI, "MOV", ERegN, SImm7, 0xE000, 0xF180),
        f(AddERI, "ADD", ERegN, SImm7, 0xE080, 0xF180),
        // MUL/DIV read both operands before writing when m overlaps n (A).
        f(Mul, "MUL", ERegN, RegM, 0xF004, 0xF10F),
        // DIV by zero: C = 1 (R); ERn = FFFFh, Rm = old Rn, Z = 0 (A).
        f(Div, "DIV", ERegN, RegM, 0xF009, 0xF10F),
        f(LRInd, "L", RegN, IndERegM, 0x9000, 0xF01F, 1, P),
        f(StRInd, "ST", RegN, IndERegM, 0x9001, 0xF01F, 1, P),
        f(LRDisp16, "L", RegN, Disp16ERegM, 0x9008, 0xF01F, 2, P),
        f(StRDisp16, "ST", RegN, Disp16ERegM, 0x9009, 0xF01F, 2, P),
        // Strict mask (bits 7-5 = 000); the lenient variant is not decoded.
        f(LRDadr, "L", RegN, Dadr, 0x9010, 0xF0FF, 2, P),
        f(StRDadr, "ST", RegN, Dadr, 0x9011, 0xF0FF, 2, P),
        f(LREa, "L", RegN, IndEa, 0x9030, 0xF0FF, 1, P),
        f(StREa, "ST", RegN, IndEa, 0x9031, 0xF0FF, 1, P),
        f(LREaInc, "L", RegN, IndEaInc, 0x9050, 0xF0FF, 1, P),
        f(StREaInc, "ST", RegN, IndEaInc, 0x9051, 0xF0FF, 1, P),
        f(LRBp, "L", RegN, Disp6Bp, 0xD000, 0xF0C0, 1, P),
        f(LRFp, "L", RegN, Disp6Fp, 0xD040, 0xF0C0, 1, P),
        f(StRBp, "ST", RegN, Disp6Bp, 0xD080, 0xF0C0, 1, P),
        f(StRFp, "ST", RegN, Disp6Fp, 0xD0C0, 0xF0C0, 1, P),
        // Word accesses ignore address bit 0 (R).
        f(LERInd, "L", ERegN, IndERegM, 0x9002, 0xF11F, 1, P),
        f(StERInd, "ST", ERegN, IndERegM, 0x9003, 0xF11F, 1, P),
        f(LERDisp16, "L", ERegN, Disp16ERegM, 0xA008, 0xF11F, 2, P),
        f(StERDisp16, "ST", ERegN, Disp16ERegM, 0xA009, 0xF11F, 2, P),
        f(LERDadr, "L", ERegN, Dadr, 0x9012, 0xF1FF, 2, P),
        f(StERDadr, "ST", ERegN, Dadr, 0x9013, 0xF1FF, 2, P),
        f(LEREa, "L", ERegN, IndEa, 0x9032, 0xF1FF, 1, P),
        f(StEREa, "ST", ERegN, IndEa, 0x9033, 0xF1FF, 1, P),
        // [EA+] adds the size to the unmodified EA, so an odd EA stays odd (A).
        f(LEREaInc, "L", ERegN, IndEaInc, 0x9052, 0xF1FF, 1, P),
        f(StEREaInc, "ST", ERegN, IndEaInc, 0x9053, 0xF1FF, 1, P),
        f(LERBp, "L", ERegN, Disp6Bp, 0xB000, 0xF1C0, 1, P),
        f(LERFp, "L", ERegN, Disp6Fp, 0xB040, 0xF1C0, 1, P),
        f(StERBp, "ST", ERegN, Disp6Bp, 0xB080, 0xF1C0, 1, P),
        f(StERFp, "ST", ERegN, Disp6Fp, 0xB0C0, 0xF1C0, 1, P),
        f(LXREa, "L", XRegN, IndEa, 0x9034, 0xF3FF, 1, P),
        f(StXREa, "ST", XRegN, IndEa, 0x9035, 0xF3FF, 1, P),
        f(LXREaInc, "L", XRegN, IndEaInc, 0x9054, 0xF3FF, 1, P),
        f(StXREaInc, "ST", XRegN, IndEaInc, 0x9055, 0xF3FF, 1, P),
        f(LQREa, "L", QRegN, IndEa, 0x9036, 0xF7FF, 1, P),
        f(StQREa, "ST", QRegN, IndEa, 0x9037, 0xF7FF, 1, P),
        f(LQREaInc, "L", QRegN, IndEaInc, 0x9056, 0xF7FF, 1, P),
        f(StQREaInc, "ST", QRegN, IndEaInc, 0x9057, 0xF7FF, 1, P),
        // SP is always even: writes clear bit 0 (A, consistent with (R)).
        f(AddSpI, "ADD", Sp, SImm8, 0xE100, 0xFF00),
        f(MovSpER, "MOV", Sp, ERegM, 0xA10A, 0xFF1F),
        f(MovERSp, "MOV", ERegN, Sp, 0xA01A, 0xF1FF),
        f(MovPswR, "MOV", Psw, RegM, 0xA00B, 0xFF0F),
        f(MovPswI, "MOV", Psw, UImm8, 0xE900, 0xFF00),
        f(MovRPsw, "MOV", RegN, Psw, 0xA003, 0xF0FF),
        // E-register access uses the copy of the current ELEVEL (R); at
        // ELEVEL 0 reads give 0 and writes are dropped (A).
        f(MovEpswR, "MOV", Epsw, RegM, 0xA00C, 0xFF0F),
        f(MovREpsw, "MOV", RegN, Epsw, 0xA004, 0xF0FF),
        // The source register sits in bits 11-9.
        f(MovElrER, "MOV", Elr, ERegN, 0xA00D, 0xF1FF),
        f(MovERElr, "MOV", ERegN, Elr, 0xA005, 0xF1FF),
        f(MovEcsrR, "MOV", Ecsr, RegM, 0xA00F, 0xFF0F),
        f(MovREcsr, "MOV", RegN, Ecsr, 0xA007, 0xF0FF),
        // EI takes effect without a one-instruction delay (A).
        f(Ei, "EI", None, None, 0xED08, 0xFFFF),
        f(Di, "DI", None, None, 0xEBF7, 0xFFFF),
        f(Sc, "SC", None, None, 0xED80, 0xFFFF),
        f(Rc, "RC", None, None, 0xEB7F, 0xFFFF),
        f(Cplc, "CPLC", None, None, 0xFECF, 0xFFFF),
        // TB = ...0001, RB = ...0010 (majority of sources).
        f(SbR, "SB", BitRegN, None, 0xA000, 0xF08F),
        f(TbR, "TB", BitRegN, None, 0xA001, 0xF08F),
        f(RbR, "RB", BitRegN, None, 0xA002, 0xF08F),
        // Strict mask (bits 11-8 = 0000); the lenient variant is not decoded.
        f(SbD, "SB", BitDadr, None, 0xA080, 0xFF8F, 2, P),
        f(TbD, "TB", BitDadr, None, 0xA081, 0xFF8F, 2, P),
        f(RbD, "RB", BitDadr, None, 0xA082, 0xFF8F, 2, P),
        // A byte push still takes a 2-byte slot (R); its upper byte is left as is (A).
        f(PushR, "PUSH", RegN, None, 0xF04E, 0xF0FF),
        f(PushER, "PUSH", ERegN, None, 0xF05E, 0xF1FF),
        f(PushXR, "PUSH", XRegN, None, 0xF06E, 0xF3FF),
        f(PushQR, "PUSH", QRegN, None, 0xF07E, 0xF7FF),
        f(PopR, "POP", RegN, None, 0xF00E, 0xF0FF),
        f(PopER, "POP", ERegN, None, 0xF01E, 0xF1FF),
        f(PopXR, "POP", XRegN, None, 0xF02E, 0xF3FF),
        f(PopQR, "POP", QRegN, None, 0xF03E, 0xF7FF),
        // Lists: an empty list is undefined; decode() rejects it. The unused
        // byte of a large-model code-address slot is written as 0 (A).
        f(PushList, "PUSH", ListPush, None, 0xF0CE, 0xF0FF),
        f(PopList, "POP", ListPop, None, 0xF08E, 0xF0FF),
        f(LeaInd, "LEA", IndERegM, None, 0xF00A, 0xFF1F),
        f(LeaDisp16, "LEA", Disp16ERegM, None, 0xF00B, 0xFF1F, 2),
        f(LeaDadr, "LEA", Dadr, None, 0xF00C, 0xFFFF, 2),
        f(IncEa, "INC", IndEa, None, 0xFE2F, 0xFFFF, 1, P),
        f(DecEa, "DEC", IndEa, None, 0xFE3F, 0xFFFF, 1, P),
        // Bit 0 of a branch target is ignored (A).
        f(BCadr, "B", Cadr, None, 0xF000, 0xF0FF, 2),
        f(BlCadr, "BL", Cadr, None, 0xF001, 0xF0FF, 2),
        f(BER, "B", ERegM, None, 0xF002, 0xFF1F),
        f(BlER, "BL", ERegM, None, 0xF003, 0xFF1F),
        f(Rt, "RT", None, None, 0xFE1F, 0xFFFF),
        // RTI at ELEVEL 0 does nothing (A).
        f(Rti, "RTI", None, None, 0xFE0F, 0xFFFF),
        // Condition flag tests (R); condition F is undefined.
        f(Bge, "BGE", Radr, None, 0xC000, 0xFF00),
        f(Blt, "BLT", Radr, None, 0xC100, 0xFF00),
        f(Bgt, "BGT", Radr, None, 0xC200, 0xFF00),
        f(Ble, "BLE", Radr, None, 0xC300, 0xFF00),
        f(Bges, "BGES", Radr, None, 0xC400, 0xFF00),
        f(Blts, "BLTS", Radr, None, 0xC500, 0xFF00),
        f(Bgts, "BGTS", Radr, None, 0xC600, 0xFF00),
        f(Bles, "BLES", Radr, None, 0xC700, 0xFF00),
        f(Bne, "BNE", Radr, None, 0xC800, 0xFF00),
        f(Beq, "BEQ", Radr, None, 0xC900, 0xFF00),
        f(Bnv, "BNV", Radr, None, 0xCA00, 0xFF00),
        f(Bov, "BOV", Radr, None, 0xCB00, 0xFF00),
        f(Bps, "BPS", Radr, None, 0xCC00, 0xFF00),
        f(Bns, "BNS", Radr, None, 0xCD00, 0xFF00),
        f(Bal, "BAL", Radr, None, 0xCE00, 0xFF00),
        // SWI at ELEVEL 2/3 performs the normal level-1 entry (A).
        f(Swi, "SWI", Snum6, None, 0xE500, 0xFFC0),
        // BRK at ELEVEL >= 2 is a full reset (R); NMI/BRK entry leaves MIE (A).
        f(Brk, "BRK", None, None, 0xFFFF, 0xFFFF),
        f(Nop, "NOP", None, None, 0xFE8F, 0xFFFF),
        f(MovCRR, "MOV", CRegN, RegM, 0xA00E, 0xF00F),
        f(MovRCR, "MOV", RegN, CRegM, 0xA006, 0xF00F),
        f(MovCREa, "MOV", CRegN, IndEa, 0xF00D, 0xF0FF, 1, P),
        f(MovCREaInc, "MOV", CRegN, IndEaInc, 0xF01D, 0xF0FF, 1, P),
        f(MovCEREa, "MOV", CERegN, IndEa, 0xF02D, 0xF1FF, 1, P),
        f(MovCEREaInc, "MOV", CERegN, IndEaInc, 0xF03D, 0xF1FF, 1, P),
        f(MovCXREa, "MOV", CXRegN, IndEa, 0xF04D, 0xF3FF, 1, P),
        f(MovCXREaInc, "MOV", CXRegN, IndEaInc, 0xF05D, 0xF3FF, 1, P),
        f(MovCQREa, "MOV", CQRegN, IndEa, 0xF06D, 0xF7FF, 1, P),
        f(MovCQREaInc, "MOV", CQRegN, IndEaInc, 0xF07D, 0xF7FF, 1, P),
        f(MovEaCR, "MOV", IndEa, CRegN, 0xF08D, 0xF0FF, 1, P),
        f(MovEaIncCR, "MOV", IndEaInc, CRegN, 0xF09D, 0xF0FF, 1, P),
        f(MovEaCER, "MOV", IndEa, CERegN, 0xF0AD, 0xF1FF, 1, P),
        f(MovEaIncCER, "MOV", IndEaInc, CERegN, 0xF0BD, 0xF1FF, 1, P),
        f(MovEaCXR, "MOV", IndEa, CXRegN, 0xF0CD, 0xF3FF, 1, P),
        f(MovEaIncCXR, "MOV", IndEaInc, CXRegN, 0xF0DD, 0xF3FF, 1, P),
        f(MovEaCQR, "MOV", IndEa, CQRegN, 0xF0ED, 0xF7FF, 1, P),
        f(MovEaIncCQR, "MOV", IndEaInc, CQRegN, 0xF0FD, 0xF7FF, 1, P),
        // A prefix affects only the next instruction, and no interrupt is
        // taken between the two (R). Before a form that is not prefixable it
        // only writes DSR (A).
        f(PrefixImm, "DSR", SegImm, None, 0xE300, 0xFF00, 1, kIsPrefix),
        f(PrefixReg, "DSR", RegM, None, 0x900F, 0xFF0F, 1, kIsPrefix),
        f(PrefixDsr, "DSR", None, None, 0xFE9F, 0xFFFF, 1, kIsPrefix),
    }};
}();

static_assert([] {
    for (size_t i = 0; i < kForms.size(); ++i)
        if (kForms[i].op != static_cast<Op>(i) || (kForms[i].pattern & ~kForms[i].mask) != 0)
            return false;
    return true;
}());

constexpr const InstructionForm& form(Op op) { return kForms[static_cast<size_t>(op)]; }

// ---- Field extractors (first word) ----
constexpr unsigned fieldN(uint16_t w) { return (w >> 8) & 0xF; }  // bits 11-8
constexpr unsigned fieldM(uint16_t w) { return (w >> 4) & 0xF; }  // bits 7-4
constexpr unsigned imm8(uint16_t w) { return w & 0xFF; }
constexpr int simm7(uint16_t w) { return (w & 0x40) ? int(w & 0x7F) - 0x80 : int(w & 0x7F); }
constexpr int simm8(uint16_t w) { return (w & 0x80) ? int(w & 0xFF) - 0x100 : int(w & 0xFF); }
constexpr int disp6(uint16_t w) { return (w & 0x20) ? int(w & 0x3F) - 0x40 : int(w & 0x3F); }
constexpr unsigned bit3(uint16_t w) { return (w >> 4) & 7; }  // bit number or shift width
constexpr unsigned snum(uint16_t w) { return w & 0x3F; }
constexpr int radr(uint16_t w) { return simm8(w); }  // in words
constexpr unsigned cadrSegment(uint16_t w) { return fieldN(w); }
constexpr unsigned regList(uint16_t w) { return fieldN(w); }
// Condition code of a Bcond word (0..14).
constexpr unsigned condition(uint16_t w) { return fieldN(w); }

// Target of a relative branch at `address` (16-bit offset, wraps in the segment).
constexpr uint16_t relativeTarget(uint16_t address, uint16_t w) {
    return static_cast<uint16_t>(address + 2 + 2 * radr(w));
}

// True when word `w` is an instance of `f`, including the field rules that a
// mask cannot express (EXTBW fields agree, register lists are not empty).
constexpr bool matches(const InstructionForm& f, uint16_t w) {
    if ((w & f.mask) != f.pattern) return false;
    if (f.operands[0] == OperandKind::ERegExtbw) return fieldN(w) == fieldM(w) + 1;
    if (f.operands[0] == OperandKind::ListPush || f.operands[0] == OperandKind::ListPop)
        return regList(w) != 0;
    return true;
}

// The one form a first word decodes to, or nullptr for an undefined word.
// Backed by a 64K lookup built once (thread-safe).
const InstructionForm* decode(uint16_t firstWord);

}  // namespace kv::u8
