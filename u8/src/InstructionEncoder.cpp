#include "InstructionEncoder.h"

#include <algorithm>
#include <unordered_map>

#include "Text.h"

namespace u8::as {

namespace {

using K = OperandKind;

const std::unordered_map<std::string_view, std::vector<const InstructionForm*>>& formsByMnemonic() {
    static const auto table = [] {
        std::unordered_map<std::string_view, std::vector<const InstructionForm*>> m;
        for (const auto& f : kForms)
            if (!f.isPrefix()) m[f.mnemonic].push_back(&f);
        return m;
    }();
    return table;
}

bool isListRegister(const Operand& o) {
    if (o.type != OperandType::Register) return false;
    switch (o.reg.cls) {
        case RegClass::Ea:
        case RegClass::Elr:
        case RegClass::Pc:
        case RegClass::Epsw:
        case RegClass::Psw:
        case RegClass::Lr:
            return true;
        default:
            return false;
    }
}

bool registerFits(K k, const RegisterName& r) {
    switch (k) {
        case K::RegN:
        case K::RegM:
            return r.cls == RegClass::R;
        case K::ERegN:
        case K::ERegM:
        case K::ERegExtbw:
            return r.cls == RegClass::ER;
        case K::XRegN:
            return r.cls == RegClass::XR;
        case K::QRegN:
            return r.cls == RegClass::QR;
        case K::CRegN:
        case K::CRegM:
            return r.cls == RegClass::CR;
        case K::CERegN:
            return r.cls == RegClass::CER;
        case K::CXRegN:
            return r.cls == RegClass::CXR;
        case K::CQRegN:
            return r.cls == RegClass::CQR;
        case K::Sp:
            return r.cls == RegClass::Sp;
        case K::Psw:
            return r.cls == RegClass::Psw;
        case K::Epsw:
            return r.cls == RegClass::Epsw;
        case K::Elr:
            return r.cls == RegClass::Elr;
        case K::Ecsr:
            return r.cls == RegClass::Ecsr;
        default:
            return false;
    }
}

bool syntaxFits(K k, const Operand& o) {
    switch (o.type) {
        case OperandType::Register:
            return registerFits(k, o.reg);
        case OperandType::Immediate:
            return k == K::Imm8 || k == K::SImm7 || k == K::SImm8 || k == K::UImm8 ||
                   k == K::Width3 || k == K::Snum6;
        case OperandType::MemIndirect:
            return k == K::IndERegM;
        case OperandType::MemDisp:
            if (k == K::Disp16ERegM) return true;
            if (!o.reg.bpFpSpelling) return false;
            return (k == K::Disp6Bp && o.reg.number == 12) ||
                   (k == K::Disp6Fp && o.reg.number == 14);
        case OperandType::MemEa:
            return k == K::IndEa;
        case OperandType::MemEaInc:
            return k == K::IndEaInc;
        case OperandType::Expression:
            return k == K::Dadr || k == K::Radr || k == K::Cadr;
        case OperandType::Bit:
            return o.bitOnRegister ? k == K::BitRegN : k == K::BitDadr;
    }
    return false;
}

bool prefixFits(const InstructionForm& f, K k, const Operand& o) {
    if (o.prefix == PrefixType::None) return true;
    if (k == K::Cadr) return o.prefix == PrefixType::Imm;
    return isMemoryKind(k) && f.prefixable();
}

const Operand* prefixedOperand(const InstructionForm& f, const std::vector<Operand>& ops) {
    if (f.operandCount() != static_cast<int>(ops.size())) return nullptr;
    for (size_t i = 0; i < ops.size(); ++i)
        if (ops[i].prefix != PrefixType::None && isMemoryKind(f.operands[i])) return &ops[i];
    return nullptr;
}

struct Range {
    int64_t lo, hi;
    const char* what;
};
Range rangeOf(K k) {
    switch (k) {
        case K::Imm8:
            return {-128, 255, "immediate"};
        case K::SImm7:
            return {-64, 63, "immediate (#imm7, sign-extended)"};
        case K::SImm8:
            return {-128, 127, "immediate (signed byte)"};
        case K::UImm8:
            return {0, 255, "immediate (unsigned byte)"};
        case K::Width3:
            return {0, 7, "shift width"};
        case K::Snum6:
            return {0, 63, "software-interrupt number"};
        default:
            return {0, 0, "value"};
    }
}

std::string rangeText(int64_t lo, int64_t hi) {
    auto show = [](int64_t v) {
        return v > 255 ? text::hex(static_cast<uint64_t>(v)) : std::to_string(v);
    };
    return show(lo) + ".." + show(hi);
}

// Immediates are shown in decimal, addresses in hex.
std::string valueText(int64_t v, bool asAddress = false) {
    return (asAddress && v >= 0) ? text::hex(static_cast<uint64_t>(v)) : std::to_string(v);
}

class EncodeContext {
  public:
    EncodeContext(const SymbolTable& symbols, uint32_t address, std::string& error)
        : symbols_(symbols), address_(address), error_(error) {}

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

    bool inRange(int64_t v, int64_t lo, int64_t hi, const std::string& what) {
        if (v >= lo && v <= hi) return true;
        const bool asAddress =
            what.find("address") != std::string::npos || what.find("offset") != std::string::npos;
        error_ = what + " " + valueText(v, asAddress) + " out of range " + rangeText(lo, hi);
        return false;
    }

    std::string& error() { return error_; }
    uint32_t address() const { return address_; }

  private:
    const SymbolTable& symbols_;
    uint32_t address_;
    std::string& error_;
};

bool encodeList(const InstructionForm& f, const std::vector<Operand>& ops, uint16_t& word,
                std::string& error) {
    const bool push = f.op == Op::PushList;
    unsigned bits = 0;
    for (const Operand& o : ops) {
        unsigned bit = 0;
        const char* name = "";
        switch (o.reg.cls) {
            case RegClass::Ea:
                bit = kListEa;
                name = "EA";
                break;
            case RegClass::Lr:
                bit = kListLr;
                name = "LR";
                break;
            case RegClass::Elr:
                bit = push ? kListElrPc : 0;
                name = "ELR";
                break;
            case RegClass::Epsw:
                bit = push ? kListEpswPsw : 0;
                name = "EPSW";
                break;
            case RegClass::Pc:
                bit = push ? 0 : kListElrPc;
                name = "PC";
                break;
            case RegClass::Psw:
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
    word = static_cast<uint16_t>(f.pattern | bits << 8);
    return true;
}

}  // namespace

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

const InstructionForm* chooseForm(const Statement& st, const SymbolTable& symbols) {
    if (st.forms.size() == 1 || st.longLocked) return st.forms.back();
    for (const Operand& o : st.operands) {
        if (o.type != OperandType::MemDisp) continue;
        const EvalResult r = evaluate(o.expr, symbols, st.address);
        if (r.ok() && r.value >= -32 && r.value <= 31) return st.forms.front();
    }
    return st.forms.back();
}

uint32_t encodedSize(const InstructionForm& f, const std::vector<Operand>& ops) {
    return 2u * f.words + (prefixedOperand(f, ops) ? 2u : 0u);
}

bool encode(const Statement& st, const InstructionForm& f, const SymbolTable& symbols,
            uint32_t address, Encoded& out, std::string& error) {
    EncodeContext cx(symbols, address, error);
    out = Encoded{};
    const std::vector<Operand>& ops = st.operands;

    if (const Operand* p = prefixedOperand(f, ops)) {
        uint16_t w = 0;
        if (p->prefix == PrefixType::Dsr) {
            w = form(Op::PrefixDsr).pattern;
        } else if (p->prefix == PrefixType::Reg) {
            w = static_cast<uint16_t>(form(Op::PrefixReg).pattern | p->prefixReg << 4);
        } else {
            int64_t seg = 0;
            if (!cx.value(p->prefixExpr, seg) || !cx.inRange(seg, 0, 255, "data segment"))
                return false;
            w = static_cast<uint16_t>(form(Op::PrefixImm).pattern | seg);
        }
        out.words[out.count++] = w;
        address += 2;
    }

    uint16_t word = f.pattern;
    if (f.op == Op::PushList || f.op == Op::PopList) {
        if (!encodeList(f, ops, word, error)) return false;
        out.words[out.count++] = word;
        return true;
    }

    bool hasSecond = false;
    uint16_t second = 0;
    for (size_t i = 0; i < ops.size(); ++i) {
        const K k = f.operands[i];
        const Operand& o = ops[i];
        int64_t v = 0;
        switch (k) {
            case K::Imm8:
            case K::SImm7:
            case K::SImm8:
            case K::UImm8:
            case K::Width3:
            case K::Snum6: {
                const Range r = rangeOf(k);
                if (!cx.value(o.expr, v) || !cx.inRange(v, r.lo, r.hi, r.what)) return false;
                break;
            }
            case K::Disp6Bp:
            case K::Disp6Fp:
                if (!cx.value(o.expr, v) || !cx.inRange(v, -32, 31, "displacement")) return false;
                break;
            case K::Disp16ERegM: {
                int64_t d = 0;
                if (!cx.value(o.expr, d) || !cx.inRange(d, -32768, 65535, "displacement"))
                    return false;
                hasSecond = true;
                second = static_cast<uint16_t>(d);
                v = o.reg.number;
                break;
            }
            case K::Dadr: {
                int64_t a = 0;
                if (!cx.value(o.expr, a) || !cx.inRange(a, 0, 0xFFFF, "data address")) return false;
                hasSecond = true;
                second = static_cast<uint16_t>(a);
                break;
            }
            case K::BitRegN:
            case K::BitDadr: {
                int64_t b = 0;
                if (!cx.value(o.bit, b) || !cx.inRange(b, 0, 7, "bit number")) return false;
                word |= static_cast<uint16_t>(b << 4);
                if (k == K::BitRegN) {
                    v = o.reg.number;
                } else {
                    int64_t a = 0;
                    if (!cx.value(o.expr, a) || !cx.inRange(a, 0, 0xFFFF, "data address"))
                        return false;
                    hasSecond = true;
                    second = static_cast<uint16_t>(a);
                    continue;
                }
                break;
            }
            case K::Radr: {
                int64_t target = 0;
                if (!cx.value(o.expr, target)) return false;
                const uint32_t next = (address & 0xF0000u) | ((address + 2) & 0xFFFFu);
                if (target < 0 || target > 0xFFFFF) {
                    error = "branch target " + valueText(target, true) + " is not a code address";
                    return false;
                }
                if ((target >> 16) != (address >> 16)) {
                    error = "branch target " + text::hex(static_cast<uint64_t>(target), 5) +
                            " is in segment " + std::to_string(target >> 16) +
                            " but the branch is in segment " + std::to_string(address >> 16) +
                            "; near branches stay in their segment (use B)";
                    return false;
                }
                if (target & 1) {
                    error =
                        "branch target " + text::hex(static_cast<uint64_t>(target), 5) + " is odd";
                    return false;
                }
                const auto delta = static_cast<int16_t>(static_cast<uint16_t>(target - next));
                if (delta < -256 || delta > 254) {
                    error =
                        "branch target " + text::hex(static_cast<uint64_t>(target), 5) +
                        " out of reach (" + std::to_string(delta) +
                        " bytes; a relative branch reaches -256..+254 from the next instruction)";
                    return false;
                }
                v = delta / 2;
                break;
            }
            case K::Cadr: {
                int64_t seg = 0, off = 0;
                if (o.prefix == PrefixType::Imm) {
                    if (!cx.value(o.prefixExpr, seg) || !cx.inRange(seg, 0, 15, "code segment") ||
                        !cx.value(o.expr, off) || !cx.inRange(off, 0, 0xFFFF, "code offset"))
                        return false;
                } else {
                    int64_t a = 0;
                    if (!cx.value(o.expr, a) || !cx.inRange(a, 0, 0xFFFFF, "code address"))
                        return false;
                    seg = a >> 16;
                    off = a & 0xFFFF;
                }
                // An odd target is encoded as written; the core ignores bit 0.
                v = seg;
                hasSecond = true;
                second = static_cast<uint16_t>(off);
                break;
            }
            case K::RegN:
            case K::RegM:
            case K::ERegN:
            case K::ERegM:
            case K::XRegN:
            case K::QRegN:
            case K::ERegExtbw:
            case K::CRegN:
            case K::CRegM:
            case K::CERegN:
            case K::CXRegN:
            case K::CQRegN:
            case K::IndERegM:
                v = o.reg.number;
                break;
            default:
                break;
        }
        auto bits = encodeOperandField(k, v);
        if (!bits) {
            error = "operand " + std::to_string(i + 1) + " does not fit the instruction";
            return false;
        }
        word |= *bits;
    }
    out.words[out.count++] = word;
    if (f.words == 2) out.words[out.count++] = hasSecond ? second : 0;
    return true;
}

}  // namespace u8::as
