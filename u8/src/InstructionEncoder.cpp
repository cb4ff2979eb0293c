/*
 * Matches a mnemonic and its operands to instruction forms, then packs the chosen form into one to
 * three 16-bit words. selectForms looks only at how operands are written and returns candidates
 * from shortest to longest, an order chooseForm relies on when it picks by the current
 * displacement value. encode evaluates the expressions, checks their ranges and ORs each operand's
 * bits into the form's pattern, with a segment prefix word in front where one is needed.
 * encodedSize and encode find that prefix through the same helper, so size and output agree on it.
 */
#include "u8/src/InstructionEncoder.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "u8/src/Text.h"

namespace kv::u8::as {

namespace {

using K = OperandKind;

// Built on the first call and kept for the life of the program. The entries point into kForms and
// keep its order within a mnemonic. Prefix forms are left out, so a prefix word cannot be looked
// up as an instruction.
const std::unordered_map<std::string_view, std::vector<const InstructionForm*>>& formsByMnemonic() {
    static const auto table = [] {
        std::unordered_map<std::string_view, std::vector<const InstructionForm*>> m;
        for (const auto& f : kForms)
            if (!f.isPrefix()) m[f.mnemonic].push_back(&f);
        return m;
    }();
    return table;
}

// Accepts the registers of PUSH and POP lists alike; encodeList decides which are allowed in each
// direction.
bool isListRegister(const Operand& o) {
    if (o.type != OperandType::Register) return false;
    switch (o.reg.cls) {
        case RegisterClass::Ea:
        case RegisterClass::Elr:
        case RegisterClass::Pc:
        case RegisterClass::Epsw:
        case RegisterClass::Psw:
        case RegisterClass::Lr:
            return true;
        default:
            return false;
    }
}

// The syntax test matters because a kind can name a register class without being a plain register
// operand. A kind with no class matches nothing, even a register whose own class is None.
bool registerFits(K k, const RegisterName& r) {
    const OperandKindInfo& d = operandInfo(k);
    const bool named = d.syntax == OperandSyntax::Register || d.syntax == OperandSyntax::Fixed;
    return named && d.registers != RegisterClass::None && d.registers == r.cls;
}

bool syntaxFits(K k, const Operand& o) {
    switch (o.type) {
        case OperandType::Register:
            return registerFits(k, o.reg);
        case OperandType::Immediate:
            return operandInfo(k).syntax == OperandSyntax::Immediate;
        case OperandType::MemIndirect:
            return k == K::IndERegM;
        case OperandType::MemDisp:
            // The 16-bit form takes any displaced operand. The 6-bit forms also need the BP or FP
            // spelling and the matching register number, 12 or 14; the same number without that
            // spelling gets only Disp16.
            if (k == K::Disp16ERegM) return true;
            if (!o.reg.bpFpSpelling) return false;
            return (k == K::Disp6Bp && o.reg.number == 12) ||
                   (k == K::Disp6Fp && o.reg.number == 14);
        case OperandType::MemEa:
            return k == K::IndEa;
        case OperandType::MemEaInc:
            return k == K::IndEaInc;
        case OperandType::Expression:
            // The syntax of a bare expression cannot tell these three apart; that is left to the
            // forms the mnemonic has.
            return k == K::Dadr || k == K::Radr || k == K::Cadr;
        case OperandType::Bit:
            return o.bitOnRegister ? k == K::BitRegN : k == K::BitDadr;
    }
    return false;
}

bool prefixFits(const InstructionForm& f, K k, const Operand& o) {
    if (o.prefix == PrefixType::None) return true;
    // On a code address the prefix is the segment of seg:offset, so only an immediate one makes
    // sense there.
    if (k == K::Cadr) return o.prefix == PrefixType::Imm;
    return isMemoryKind(k) && f.prefixable();
}

// Finds the operand whose prefix becomes a word of its own. The count is compared first because
// the loop indexes the form's operands by position, and selectForms returns register list forms
// without comparing counts.
const Operand* prefixedOperand(const InstructionForm& f, const std::vector<Operand>& ops) {
    if (f.operandCount() != static_cast<int>(ops.size())) return nullptr;
    for (size_t i = 0; i < ops.size(); ++i)
        if (ops[i].prefix != PrefixType::None && isMemoryKind(f.operands[i])) return &ops[i];
    return nullptr;
}

// Bounds above 255 are shown in hex, so 0..255 stays decimal while an upper bound of 65535 does
// not. Negative bounds stay decimal.
std::string rangeText(int64_t lo, int64_t hi) {
    auto show = [](int64_t v) {
        return v > 255 ? hex(static_cast<uint64_t>(v)) : std::to_string(v);
    };
    return show(lo) + ".." + show(hi);
}

// Immediates are shown in decimal, addresses in hex.
std::string valueText(int64_t v, bool asAddress = false) {
    // A negative address stays decimal, since the cast to unsigned would turn -2 into a huge hex
    // number.
    return (asAddress && v >= 0) ? hex(static_cast<uint64_t>(v)) : std::to_string(v);
}

// Carries what evaluation needs and the caller's error string. A false return from value or
// inRange means the error has been written. The address is that of the whole statement and does
// not move past a prefix word, so `$` is the statement's start.
class EncodeContext {
  public:
    EncodeContext(const SymbolTable& symbols, uint32_t address, std::string& error)
        : symbols_(symbols), address_(address), error_(error) {}

    // Leaves `out` untouched on failure.
    bool value(const Expr& e, int64_t& out) {
        const EvalResult r = evaluate(e, symbols_, address_);
        if (r.error == EvalResult::Error::Undefined) {
            error_ = "undefined symbol '" + symbols_[r.symbol].name + "'";
            return false;
        }
        if (r.error == EvalResult::Error::DivideByZero) {
            error_ = "division by zero";
            return false;
        }
        out = r.value;
        return true;
    }

    // Both bounds are allowed. The wording of `what` also selects the number format: a text
    // containing "address" or "offset" shows the value in hex, so rewording a message can change
    // how its number looks.
    bool inRange(int64_t v, int64_t lo, int64_t hi, std::string_view what) {
        if (v >= lo && v <= hi) return true;
        const bool asAddress = what.find("address") != std::string_view::npos ||
                               what.find("offset") != std::string_view::npos;
        error_ = std::string(what) + " " + valueText(v, asAddress) + " out of range " +
                 rangeText(lo, hi);
        return false;
    }

    std::string& error() { return error_; }
    uint32_t address() const { return address_; }

  private:
    const SymbolTable& symbols_;
    uint32_t address_;
    std::string& error_;
};

// The field of a relative branch: words from the instruction after it, which
// must lie in the same 64K segment.
bool branchWords(const Operand& o, uint32_t address, EncodeContext& cx, int64_t& words) {
    int64_t target = 0;
    if (!cx.value(o.expr, target)) return false;
    std::string& error = cx.error();
    // Only the low 16 bits advance, so the next address wraps inside the segment: after 0x1FFFE
    // comes 0x10000, not 0x20000.
    const uint32_t next = (address & 0xF0000u) | ((address + 2) & 0xFFFFu);
    // Comes before the segment test, which compares the target as a 20-bit address.
    if (target < 0 || target > 0xFFFFF) {
        error = "branch target " + valueText(target, true) + " is not a code address";
        return false;
    }
    if ((target >> 16) != (address >> 16)) {
        error = "branch target " + hex(static_cast<uint64_t>(target), 5) + " is in segment " +
                std::to_string(target >> 16) + " but the branch is in segment " +
                std::to_string(address >> 16) + "; near branches stay in their segment (use B)";
        return false;
    }
    if (target & 1) {
        error = "branch target " + hex(static_cast<uint64_t>(target), 5) + " is odd";
        return false;
    }
    // Keeping 16 bits measures the distance around the segment. From 0x100 to 0x110, next is 0x102
    // and the distance 14 bytes, or 7 words. From 0x1FFFE to itself, next is 0x10000 and the
    // distance comes out as -2, not 65534.
    const auto delta = static_cast<int16_t>(static_cast<uint16_t>(target - next));
    if (delta < -256 || delta > 254) {
        error = "branch target " + hex(static_cast<uint64_t>(target), 5) + " out of reach (" +
                std::to_string(delta) +
                " bytes; a relative branch reaches -256..+254 from the next instruction)";
        return false;
    }
    // The limits above turn into -128..127 words.
    words = delta / 2;
    return true;
}

// Segment and offset of a B/BL target, written seg:offset or as one address.
// An odd target is encoded as written; the core ignores bit 0.
bool codeAddress(const Operand& o, EncodeContext& cx, int64_t& seg, int64_t& off) {
    const OperandKindInfo& segment = operandInfo(K::Cadr);
    // Written as seg:offset, the two parts are evaluated and checked separately, so an offset
    // above 0xFFFF is an error and does not carry into the segment.
    if (o.prefix == PrefixType::Imm)
        return cx.value(o.prefixExpr, seg) &&
               cx.inRange(seg, segment.lo, segment.hi, segment.what) && cx.value(o.expr, off) &&
               cx.inRange(off, 0, 0xFFFF, "code offset");
    int64_t a = 0;
    if (!cx.value(o.expr, a) || !cx.inRange(a, 0, 0xFFFFF, "code address")) return false;
    // 0x12345 splits into segment 1 and offset 0x2345.
    seg = a >> 16;
    off = a & 0xFFFF;
    return true;
}

// The second word of a Disp16 displacement or a data address.
bool dataWord(const OperandKindInfo& d, const Operand& o, EncodeContext& cx, uint16_t& word) {
    // A displacement may be written signed or unsigned: -2 and 0xFFFE both give the word 0xFFFE. A
    // data address must not be negative.
    const bool displacement = d.syntax == OperandSyntax::Displaced;
    int64_t v = 0;
    if (!cx.value(o.expr, v) || !cx.inRange(v, displacement ? -32768 : 0, 0xFFFF,
                                            displacement ? "displacement" : "data address"))
        return false;
    word = static_cast<uint16_t>(v);
    return true;
}

// What one operand puts into the instruction.
struct OperandBits {
    uint16_t first = 0;
    // Optional, so that a second word of 0 differs from having none.
    std::optional<uint16_t> second;
};

// The operand at `position` (1-based, for messages) as kind `k`, for an
// instruction at `address`.
bool encodeOperand(K k, const Operand& o, int position, uint32_t address, EncodeContext& cx,
                   OperandBits& out) {
    const OperandKindInfo& d = operandInfo(k);
    int64_t v = 0;
    if (d.syntax == OperandSyntax::Bit) {
        // Rn.b keeps its bit number where Dadr.b does.
        const OperandKindInfo& bit = operandInfo(K::BitDadr);
        if (!cx.value(o.bit, v) || !cx.inRange(v, bit.lo, bit.hi, bit.what)) return false;
        // encodeOperandField returns an empty result for a value it cannot take, so this
        // dereference depends on the range check before it.
        out.first |= *encodeOperandField(K::BitDadr, v);
    }
    switch (d.use) {
        case FieldUse::Register:
            v = o.reg.number;
            break;
        case FieldUse::Value:
            // A bit operand already has its bit number in v from above, so its expression is not
            // evaluated as a field value here.
            if (d.syntax != OperandSyntax::Bit &&
                (!cx.value(o.expr, v) || !cx.inRange(v, d.lo, d.hi, d.what)))
                return false;
            break;
        case FieldUse::BranchWords:
            if (!branchWords(o, address, cx, v)) return false;
            break;
        case FieldUse::CodeSegment: {
            int64_t offset = 0;
            if (!codeAddress(o, cx, v, offset)) return false;
            // Setting the second word here also keeps the dataWord step below from evaluating the
            // operand again.
            out.second = static_cast<uint16_t>(offset);
            break;
        }
        case FieldUse::None:
        case FieldUse::RegisterList:
            break;
    }
    if (d.hasSecondWord() && !out.second) {
        uint16_t word = 0;
        if (!dataWord(d, o, cx, word)) return false;
        out.second = word;
    }
    // Register numbers have had no check until now, so one that the field cannot hold is caught
    // here.
    const auto bits = encodeOperandField(k, v);
    if (!bits) {
        cx.error() = "operand " + std::to_string(position) + " does not fit the instruction";
        return false;
    }
    out.first |= *bits;
    return true;
}

// The data-segment prefix word that stands before the instruction.
bool prefixWord(const Operand& p, EncodeContext& cx, uint16_t& w) {
    // Expects an operand that has a prefix, as prefixedOperand returns: whatever is neither Dsr
    // nor Reg is treated as an immediate segment.
    if (p.prefix == PrefixType::Dsr) {
        w = form(Op::PrefixDsr).pattern;
    } else if (p.prefix == PrefixType::Reg) {
        // The register number starts at bit 4, so register 5 adds 0x50 to the pattern.
        w = static_cast<uint16_t>(form(Op::PrefixReg).pattern | p.prefixReg << 4);
    } else {
        int64_t seg = 0;
        const OperandKindInfo& segment = operandInfo(K::SegImm);
        if (!cx.value(p.prefixExpr, seg) || !cx.inRange(seg, segment.lo, segment.hi, segment.what))
            return false;
        w = static_cast<uint16_t>(form(Op::PrefixImm).pattern | seg);
    }
    return true;
}

// Builds the word from a set of bits, so the order in which registers are written does not matter.
// ELR in a PUSH shares its bit with PC in a POP, and EPSW likewise with PSW.
bool encodeList(const InstructionForm& f, const std::vector<Operand>& ops, uint16_t& word,
                std::string& error) {
    const bool push = f.op == Op::PushList;
    unsigned bits = 0;
    for (const Operand& o : ops) {
        unsigned bit = 0;
        const char* name = "";
        switch (o.reg.cls) {
            case RegisterClass::Ea:
                bit = kListEa;
                name = "EA";
                break;
            case RegisterClass::Lr:
                bit = kListLr;
                name = "LR";
                break;
            case RegisterClass::Elr:
                // A bit of 0 marks a register that this direction does not take; it is turned into
                // an error after the switch.
                bit = push ? kListElrPc : 0;
                name = "ELR";
                break;
            case RegisterClass::Epsw:
                bit = push ? kListEpswPsw : 0;
                name = "EPSW";
                break;
            case RegisterClass::Pc:
                bit = push ? 0 : kListElrPc;
                name = "PC";
                break;
            case RegisterClass::Psw:
                bit = push ? 0 : kListEpswPsw;
                name = "PSW";
                break;
            default:
                break;
        }
        if (bit == 0) {
            error = std::string(push ? "PUSH lists take ELR, EPSW, LR and EA, not "
                                     : "POP lists take PC, PSW, LR and EA, not ") +
                    name;
            return false;
        }
        if (bits & bit) {
            error = std::string(name) + " appears twice in the register list";
            return false;
        }
        bits |= bit;
    }
    // The list bits sit from bit 8 upward in the instruction word.
    word = static_cast<uint16_t>(f.pattern | bits << 8);
    return true;
}

}  // namespace

// Expects upper case; the lookup compares exactly.
bool isMnemonic(std::string_view upperName) { return formsByMnemonic().contains(upperName); }

std::vector<const InstructionForm*> selectForms(std::string_view mnemonic,
                                                const std::vector<Operand>& ops,
                                                std::string& error) {
    auto it = formsByMnemonic().find(mnemonic);
    if (it == formsByMnemonic().end()) {
        error = "unknown instruction '" + std::string(mnemonic) + "'";
        return {};
    }
    const bool isStack = mnemonic == "PUSH" || mnemonic == "POP";
    // Two or more operands, or a single list register, make a register list. PUSH or POP with one
    // other register goes through the ordinary forms below.
    if (isStack && !ops.empty() && (ops.size() > 1 || isListRegister(ops[0]))) {
        for (const Operand& o : ops) {
            if (!isListRegister(o)) {
                error = "a register list holds only EA, LR, ELR/PC and EPSW/PSW";
                return {};
            }
        }
        return {&form(mnemonic == "PUSH" ? Op::PushList : Op::PopList)};
    }
    std::vector<const InstructionForm*> fits;
    // Remembers that some form matched apart from its prefix, so the message can blame the prefix
    // and not the operands.
    bool prefixRejected = false;
    for (const InstructionForm* f : it->second) {
        if (f->operandCount() != static_cast<int>(ops.size())) continue;
        bool ok = true;
        for (size_t i = 0; i < ops.size() && ok; ++i) ok = syntaxFits(f->operands[i], ops[i]);
        if (!ok) continue;
        for (size_t i = 0; i < ops.size() && ok; ++i) ok = prefixFits(*f, f->operands[i], ops[i]);
        if (!ok) {
            prefixRejected = true;
            continue;
        }
        fits.push_back(f);
    }
    if (fits.empty()) {
        error = prefixRejected
                    ? "a segment prefix is not allowed on this operand of " + std::string(mnemonic)
                    : "no form of " + std::string(mnemonic) + " takes these operands";
        return {};
    }
    // Disp6 (one word) before Disp16 (two words).
    std::stable_sort(
        fits.begin(), fits.end(),
        [](const InstructionForm* a, const InstructionForm* b) { return a->words < b->words; });
    return fits;
}

// Needs at least one entry in st.forms, ordered as selectForms returns them. Once longLocked is
// set, the last form is used whatever the values are.
const InstructionForm* chooseForm(const Statement& st, const SymbolTable& symbols) {
    if (st.forms.size() == 1 || st.longLocked) return st.forms.back();
    for (const Operand& o : st.operands) {
        if (o.type != OperandType::MemDisp) continue;
        const EvalResult r = evaluate(o.expr, symbols, st.address);
        // The short form needs a known value in -32..31: 31 takes it, 32 does not. An undefined
        // symbol or a failed division falls through to the last form, which has room for a larger
        // value.
        if (r.ok() && r.value >= -32 && r.value <= 31) return st.forms.front();
    }
    return st.forms.back();
}

uint32_t encodedSize(const InstructionForm& f, const std::vector<Operand>& ops) {
    // Two bytes per word: a two-word form with a prefix takes 6.
    return 2u * f.words + (prefixedOperand(f, ops) ? 2u : 0u);
}

// Expects a form whose operands match the statement's. On failure `out` may already hold the
// prefix word, so it must be ignored.
bool encode(const Statement& st, const InstructionForm& f, const SymbolTable& symbols,
            uint32_t address, Encoded& out, std::string& error) {
    EncodeContext cx(symbols, address, error);
    out = Encoded{};
    const std::vector<Operand>& ops = st.operands;

    if (const Operand* p = prefixedOperand(f, ops)) {
        uint16_t w = 0;
        if (!prefixWord(*p, cx, w)) return false;
        out.words[out.count++] = w;
        // Moves only the local address: in a prefixed statement at 0x100 the instruction stands at
        // 0x102, while `$` in cx remains 0x100.
        address += 2;
    }

    uint16_t word = f.pattern;
    // Lists return early because their operands do not pair up with the form's operand kinds,
    // which the loop below depends on.
    if (f.op == Op::PushList || f.op == Op::PopList) {
        if (!encodeList(f, ops, word, error)) return false;
        out.words[out.count++] = word;
        return true;
    }

    std::optional<uint16_t> second;
    for (size_t i = 0; i < ops.size(); ++i) {
        OperandBits bits;
        if (!encodeOperand(f.operands[i], ops[i], static_cast<int>(i + 1), address, cx, bits))
            return false;
        // Each operand fills its own bits of the pattern, so OR is enough to combine them.
        word |= bits.first;
        if (bits.second) second = bits.second;
    }
    out.words[out.count++] = word;
    // The form, not the operands, decides the length, which keeps the output in line with
    // encodedSize. With a prefix this is the third and last slot of out.words.
    if (f.words == 2) out.words[out.count++] = second.value_or(0);
    return true;
}

}  // namespace kv::u8::as
