// What each operand kind of the instruction table is: the register family it
// names, where its field sits in the first word and what values it takes, and
// how it is written. The encoder, the decoder and the disassembler read it
// here, so a kind is described once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kv::u8 {

// What an operand is and where its field sits. "N" fields are bits 11-8 of
// the first word, "M" fields bits 7-4; wider registers leave their low bits 0.
// clang-format off
enum class OperandKind : uint8_t {
    None,
    RegN, RegM,       // Rn
    ERegN, ERegM,     // ERn, n even (bits 8 / 4 fixed 0)
    XRegN,            // XRn, n = 0/4/8/12
    QRegN,            // QRn, n = 0/8
    ERegExtbw,        // EXTBW ERn: n in bits 7-4 and n+1 in bits 11-8
    CRegN, CRegM,     // coprocessor CRn
    CERegN, CXRegN, CQRegN,
    Sp, Psw, Epsw, Elr, Ecsr,  // fixed control-register names, no field
    Imm8,             // #imm8, bits 7-0; accepts -128..255
    SImm7,            // #imm7, bits 6-0, sign-extended: -64..63
    SImm8,            // #signed8, bits 7-0: -128..127 (ADD SP)
    UImm8,            // #unsigned8, bits 7-0: 0..255 (MOV PSW)
    Width3,           // #width, bits 6-4: 0..7
    Snum6,            // #snum, bits 5-0: 0..63
    IndERegM,         // [ERm], m in bits 7-5
    Disp16ERegM,      // Disp16[ERm], m in bits 7-5, displacement in the second word
    Disp6Bp,          // Disp6[BP], bits 5-0 signed: -32..31
    Disp6Fp,          // Disp6[FP]
    Dadr,             // 16-bit data offset in the second word
    IndEa,            // [EA]
    IndEaInc,         // [EA+]
    BitRegN,          // Rn.b: n in bits 11-8, b in bits 6-4
    BitDadr,          // Dadr.b: b in bits 6-4, offset in the second word
    Radr,             // signed word count in bits 7-0, relative to the next instruction
    Cadr,             // 20-bit code address: bits 19-16 in bits 11-8, bits 15-0 in the second word
    ListPush,         // ELR, EPSW, LR, EA in bits 9, 10, 11, 8; never empty
    ListPop,          // PC, PSW, LR, EA in bits 9, 10, 11, 8; never empty
    SegImm,           // #seg: prefix, bits 7-0
};
// clang-format on

inline constexpr size_t kOperandKindCount = static_cast<size_t>(OperandKind::SegImm) + 1;

// Bits of a PUSH/POP register list, as they sit in bits 11-8 of the word.
inline constexpr unsigned kListEa = 1;       // EA
inline constexpr unsigned kListElrPc = 2;    // ELR in PUSH, PC in POP (+ segment, large model)
inline constexpr unsigned kListEpswPsw = 4;  // EPSW in PUSH, PSW in POP
inline constexpr unsigned kListLr = 8;       // LR (+ LCSR, large model)

// The register names of the core. Operands name the first ones; LR, EA, PC
// and DSR appear only in register lists and segment prefixes.
// clang-format off
enum class RegisterClass : uint8_t {
    None,
    R, ER, XR, QR,      // general registers
    CR, CER, CXR, CQR,  // coprocessor registers
    Sp, Psw, Epsw, Elr, Ecsr,
    Lr, Ea, Pc, Dsr,
};
// clang-format on

// How an operand is written.
enum class OperandSyntax : uint8_t {
    None,
    Register,   // name and number: R3, ER4, CQR8
    Fixed,      // the name alone: SP, PSW, [EA], [EA+]
    Immediate,  // #value
    Indirect,   // [ERm]
    Displaced,  // disp[ERm], disp[BP], disp[FP]
    Address,    // a bare value: data address, branch target, code address
    Bit,        // Rn.b, Dadr.b; the bit number sits in bits 6-4
    List,       // register list
};

// What the operand's first-word field holds.
enum class FieldUse : uint8_t {
    None,          // no field
    Register,      // a register number
    Value,         // immediate, displacement, shift width, bit number, segment
    BranchWords,   // signed distance in words from the next instruction
    CodeSegment,   // bits 19-16 of a code address
    RegisterList,  // kList* bits
};

enum OperandFlag : uint8_t {
    kSigned = 1,      // the field reads back sign-extended
    kMemory = 2,      // addresses data memory, so a segment prefix applies
    kSecondWord = 4,  // part of it is the instruction's second word
    kHexText = 8,     // an immediate written in hex rather than decimal
};

struct OperandKindInfo {
    OperandKind kind;
    OperandSyntax syntax;
    FieldUse use;
    RegisterClass registers;  // the family it names (operand register, base register)
    uint8_t shift;            // lowest bit of the field in the first word
    uint8_t width;            // bits of the field; 0: no field
    int32_t lo, hi;           // values the field accepts
    uint8_t step;             // a register number is a multiple of it
    uint8_t flags;            // OperandFlag bits
    std::string_view name{};  // register family, fixed name, or base register of Disp6
    std::string_view what{};  // a Value field's name in a range error

    constexpr bool isSigned() const { return flags & kSigned; }
    constexpr bool addressesMemory() const { return flags & kMemory; }
    constexpr bool hasSecondWord() const { return flags & kSecondWord; }
    constexpr bool hexText() const { return flags & kHexText; }
};

// One entry per kind, in enum order (kOperandKinds[i].kind == OperandKind(i)).
// clang-format off
inline constexpr std::array<OperandKindInfo, kOperandKindCount> kOperandKinds = [] {
    using enum OperandKind;
    using S = OperandSyntax;
    using U = FieldUse;
    using C = RegisterClass;
    return std::array<OperandKindInfo, kOperandKindCount>{{
        // kind       written as    field holds      names    shift width lo  hi step flags, name, what
        {None,        S::None,      U::None,         C::None,  0, 0,    0,   0, 1, 0},
        {RegN,        S::Register,  U::Register,     C::R,     8, 4,    0,  15, 1, 0, "R"},
        {RegM,        S::Register,  U::Register,     C::R,     4, 4,    0,  15, 1, 0, "R"},
        {ERegN,       S::Register,  U::Register,     C::ER,    8, 4,    0,  15, 2, 0, "ER"},
        {ERegM,       S::Register,  U::Register,     C::ER,    4, 4,    0,  15, 2, 0, "ER"},
        {XRegN,       S::Register,  U::Register,     C::XR,    8, 4,    0,  15, 4, 0, "XR"},
        {QRegN,       S::Register,  U::Register,     C::QR,    8, 4,    0,  15, 8, 0, "QR"},
        // Also written, plus one, in bits 11-8: encodeOperandField() adds it.
        {ERegExtbw,   S::Register,  U::Register,     C::ER,    4, 4,    0,  15, 2, 0, "ER"},
        {CRegN,       S::Register,  U::Register,     C::CR,    8, 4,    0,  15, 1, 0, "CR"},
        {CRegM,       S::Register,  U::Register,     C::CR,    4, 4,    0,  15, 1, 0, "CR"},
        {CERegN,      S::Register,  U::Register,     C::CER,   8, 4,    0,  15, 2, 0, "CER"},
        {CXRegN,      S::Register,  U::Register,     C::CXR,   8, 4,    0,  15, 4, 0, "CXR"},
        {CQRegN,      S::Register,  U::Register,     C::CQR,   8, 4,    0,  15, 8, 0, "CQR"},
        {Sp,          S::Fixed,     U::None,         C::Sp,    0, 0,    0,   0, 1, 0, "SP"},
        {Psw,         S::Fixed,     U::None,         C::Psw,   0, 0,    0,   0, 1, 0, "PSW"},
        {Epsw,        S::Fixed,     U::None,         C::Epsw,  0, 0,    0,   0, 1, 0, "EPSW"},
        {Elr,         S::Fixed,     U::None,         C::Elr,   0, 0,    0,   0, 1, 0, "ELR"},
        {Ecsr,        S::Fixed,     U::None,         C::Ecsr,  0, 0,    0,   0, 1, 0, "ECSR"},
        {Imm8,        S::Immediate, U::Value,        C::None,  0, 8, -128, 255, 1, kHexText, {}, "immediate"},
        {SImm7,       S::Immediate, U::Value,        C::None,  0, 7,  -64,  63, 1, kSigned, {}, "immediate (#imm7, sign-extended)"},
        {SImm8,       S::Immediate, U::Value,        C::None,  0, 8, -128, 127, 1, kSigned, {}, "immediate (signed byte)"},
        {UImm8,       S::Immediate, U::Value,        C::None,  0, 8,    0, 255, 1, kHexText, {}, "immediate (unsigned byte)"},
        {Width3,      S::Immediate, U::Value,        C::None,  4, 3,    0,   7, 1, 0, {}, "shift width"},
        {Snum6,       S::Immediate, U::Value,        C::None,  0, 6,    0,  63, 1, 0, {}, "software-interrupt number"},
        {IndERegM,    S::Indirect,  U::Register,     C::ER,    4, 4,    0,  15, 2, kMemory, "ER"},
        {Disp16ERegM, S::Displaced, U::Register,     C::ER,    4, 4,    0,  15, 2, kMemory | kSecondWord, "ER"},
        {Disp6Bp,     S::Displaced, U::Value,        C::ER,    0, 6,  -32,  31, 1, kMemory | kSigned, "BP", "displacement"},
        {Disp6Fp,     S::Displaced, U::Value,        C::ER,    0, 6,  -32,  31, 1, kMemory | kSigned, "FP", "displacement"},
        {Dadr,        S::Address,   U::None,         C::None,  0, 0,    0,   0, 1, kMemory | kSecondWord},
        {IndEa,       S::Fixed,     U::None,         C::None,  0, 0,    0,   0, 1, kMemory, "[EA]"},
        {IndEaInc,    S::Fixed,     U::None,         C::None,  0, 0,    0,   0, 1, kMemory, "[EA+]"},
        {BitRegN,     S::Bit,       U::Register,     C::R,     8, 4,    0,  15, 1, 0, "R"},
        {BitDadr,     S::Bit,       U::Value,        C::None,  4, 3,    0,   7, 1, kMemory | kSecondWord, {}, "bit number"},
        {Radr,        S::Address,   U::BranchWords,  C::None,  0, 8, -128, 127, 1, kSigned},
        {Cadr,        S::Address,   U::CodeSegment,  C::None,  8, 4,    0,  15, 1, kSecondWord, {}, "code segment"},
        {ListPush,    S::List,      U::RegisterList, C::None,  8, 4,    1,  15, 1, 0},
        {ListPop,     S::List,      U::RegisterList, C::None,  8, 4,    1,  15, 1, 0},
        {SegImm,      S::Immediate, U::Value,        C::None,  0, 8,    0, 255, 1, 0, {}, "data segment"},
    }};
}();
// clang-format on

static_assert([] {
    for (size_t i = 0; i < kOperandKinds.size(); ++i)
        if (kOperandKinds[i].kind != static_cast<OperandKind>(i)) return false;
    return true;
}());

constexpr const OperandKindInfo& operandInfo(OperandKind k) {
    return kOperandKinds[static_cast<size_t>(k)];
}

// Operands that address data memory: the ones a data-segment prefix applies to.
constexpr bool isMemoryKind(OperandKind k) { return operandInfo(k).addressesMemory(); }

// Value of an operand's first-word field: register number, immediate (signed
// where the kind is signed), word displacement, segment or list. For BitRegN
// it is the register (the bit number is bit3(), encoded like Width3); for
// BitDadr it is the bit number. Kinds without a field give 0.
constexpr int32_t operandField(OperandKind kind, uint16_t w) {
    const OperandKindInfo& d = operandInfo(kind);
    if (d.width == 0) return 0;
    const auto v = static_cast<int32_t>((w >> d.shift) & ((1u << d.width) - 1));
    return d.isSigned() && (v >> (d.width - 1)) ? v - (1 << d.width) : v;
}

// First-word bits for an operand value, or nullopt when the value does not
// fit the field (range, register parity). Kinds without a field give 0.
constexpr std::optional<uint16_t> encodeOperandField(OperandKind kind, int64_t v) {
    const OperandKindInfo& d = operandInfo(kind);
    if (d.width == 0) return uint16_t{0};
    if (v < d.lo || v > d.hi || v % d.step != 0) return std::nullopt;
    auto bits =
        static_cast<uint16_t>((static_cast<uint16_t>(v) & ((1u << d.width) - 1)) << d.shift);
    if (kind == OperandKind::ERegExtbw) bits |= static_cast<uint16_t>((v + 1) << 8);
    return bits;
}

}  // namespace kv::u8
