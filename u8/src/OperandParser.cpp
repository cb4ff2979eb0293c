/*
 * Sorts an operand's text into kinds by its outer marks and fills in an Operand. A leading '#'
 * settles the matter at once; otherwise a prefix before a top-level ':' is split off, and the rest
 * goes to the bit, memory or register-or-value reader. The readers share one error string, which
 * also steers them: some steps are skipped once it holds text. The caller must therefore pass it
 * in empty and test it afterwards, because an Operand, perhaps half filled, is returned on failure
 * too.
 */
#include "u8/src/OperandParser.h"

#include "u8/src/Text.h"

namespace kv::u8::as {

namespace {

// Called for a register whose number does not fit its family: "er3" gives "no register ER3: word
// registers are ER0, ER2 ... ER14". The default branch carries the CQR text, so a further family
// with a step needs its own case.
std::string badRegisterMessage(std::string_view name, const RegisterName& r) {
    std::string what;
    switch (r.cls) {
        case RegisterClass::ER:
            what = "word registers are ER0, ER2 ... ER14";
            break;
        case RegisterClass::XR:
            what = "XR registers are XR0, XR4, XR8, XR12";
            break;
        case RegisterClass::QR:
            what = "QR registers are QR0, QR8";
            break;
        case RegisterClass::CER:
            what = "CER registers are even";
            break;
        case RegisterClass::CXR:
            what = "CXR registers are CXR0, CXR4, CXR8, CXR12";
            break;
        default:
            what = "CQR registers are CQR0, CQR8";
            break;
    }
    return "no register " + upper(name) + ": " + what;
}

// Position of the '.' that separates a bit number, or npos.
size_t bitDot(std::string_view s) {
    // The last dot that qualifies wins. It must lie outside parentheses and follow an identifier
    // character or ')': "R3.5" gives 2, "(a.b).3" gives 5, and in ".loop.3" the dot at 0 is passed
    // over in favour of the one at 5.
    int depth = 0;
    size_t found = std::string_view::npos;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == '.' && depth == 0 && i > 0 && (isIdentChar(s[i - 1]) || s[i - 1] == ')'))
            found = i;
    }
    return found;
}

// Reads the parts of one operand. All parts share one error text, so the
// first fault (or the last, where a later part is still read) is the one reported.
class OperandReader {
  public:
    OperandReader(SymbolTable& symbols, std::string_view scope, std::string& error)
        : symbols_(symbols), scope_(scope), error_(error) {}

    // parseExpression writes its complaint into the shared text, so callers learn of a failure
    // from error_ and not from the returned Expr.
    Expr expr(std::string_view t) { return parseExpression(t, symbols_, scope_, error_); }

    // A register name, refused with a message when its number is unusable (ER3).
    std::optional<RegisterName> checkedRegister(std::string_view t) {
        // An empty result has two meanings: not a register at all, with error_ untouched, or an
        // unusable one, with error_ set. Callers look at error_ before they go on to read the text
        // as an expression.
        auto r = parseRegister(trim(t));
        if (r && r->badParity) {
            error_ = badRegisterMessage(trim(t), *r);
            return std::nullopt;
        }
        return r;
    }

    // What stands before a top-level ':': a data-segment prefix or the
    // segment of a code address. False when it cannot be one.
    bool prefix(std::string_view left, Operand& op) {
        // Asks parseRegister directly, so ER3 before a ':' gets the message about prefixes and not
        // the one about register numbers. "DSR:", "R4:" and "1:" give the three accepted kinds.
        auto r = parseRegister(left);
        if (r && r->cls == RegisterClass::Dsr) {
            op.prefix = PrefixType::Dsr;
        } else if (r && r->cls == RegisterClass::R) {
            op.prefix = PrefixType::Reg;
            op.prefixReg = r->number;
        } else if (r) {
            error_ = "a segment prefix is a constant, a byte register or DSR, not " + upper(left);
            return false;
        } else {
            op.prefix = PrefixType::Imm;
            // A faulty expression still returns true; its message stays in error_ while the rest
            // of the operand is read.
            op.prefixExpr = expr(left);
        }
        return true;
    }

    // Rn.b or expr.b.
    void bit(std::string_view s, Operand& op) {
        // "R3.5" splits at 2 into the bit expression "5" and the target "R3"; "0F020h.3" has no
        // register as target, so that part becomes an address expression.
        const size_t dot = bitDot(s);
        if (dot == std::string_view::npos) {
            error_ = "bit operand expected (Rn.bit or address.bit)";
            return;
        }
        op.type = OperandType::Bit;
        op.bit = expr(s.substr(dot + 1));
        const std::string_view target = trim(s.substr(0, dot));
        if (auto r = checkedRegister(target)) {
            if (r->cls != RegisterClass::R) {
                error_ = "bit operations take a byte register or an address";
                return;
            }
            op.bitOnRegister = true;
            // The target is read as an expression only while no error stands, so a message about
            // ER3 or about the bit number is not replaced.
            op.reg = *r;
        } else if (error_.empty()) {
            op.expr = expr(target);
        }
    }

    // [ERm], disp[ERm], disp[BP], [EA], [EA+]: text that ends in ']'.
    void memory(std::string_view s, Operand& op) {
        const size_t open = matchingOpen(s);
        if (open == std::string_view::npos) {
            error_ = "unbalanced '['";
            return;
        }
        // The 2 takes off both brackets: in "5[BP]" open is 1 and the length 5, which leaves the
        // two characters "BP".
        const std::string_view inside = trim(s.substr(open + 1, s.size() - open - 2));
        const std::string_view disp = trim(s.substr(0, open));
        std::string insideUpper = upper(inside);
        // With the blanks gone, "[EA +]" reads the same as "[EA+]".
        std::erase(insideUpper, ' ');
        if (insideUpper == "EA" || insideUpper == "EA+") {
            if (!disp.empty()) {
                error_ = "[EA] and [EA+] take no displacement";
                return;
            }
            op.type = insideUpper == "EA" ? OperandType::MemEa : OperandType::MemEaInc;
            return;
        }
        auto r = checkedRegister(inside);
        // Keeps the specific message for a register such as ER3 from being replaced by the general
        // one below.
        if (!error_.empty()) return;
        // BP and FP pass this test because parseRegister returns them as ER12 and ER14.
        if (!r || r->cls != RegisterClass::ER) {
            error_ = "expected [ERn], [BP], [FP], [EA] or [EA+]";
            return;
        }
        op.reg = *r;
        // The presence of text decides, not its value: "0[BP]" is a MemDisp operand and "[BP]" a
        // MemIndirect one.
        if (disp.empty()) {
            op.type = OperandType::MemIndirect;
        } else {
            op.type = OperandType::MemDisp;
            op.expr = expr(disp);
        }
    }

    // A register, or else an expression (address, branch target, Dadr).
    void registerOrValue(std::string_view s, Operand& op) {
        // Registers are tried first, so a register name is not taken for a symbol.
        if (auto r = checkedRegister(s)) {
            if (op.prefix != PrefixType::None) {
                error_ = "a register operand takes no segment prefix";
                return;
            }
            op.type = OperandType::Register;
            op.reg = *r;
            return;
        }
        if (!error_.empty()) return;
        op.type = OperandType::Expression;
        op.expr = expr(s);
    }

  private:
    // Position of the '[' that the final ']' closes, or npos.
    static size_t matchingOpen(std::string_view s) {
        // Scans from the end, where the final ']' raises the depth to 1; the '[' that brings it
        // back to 0 is the partner. Earlier brackets stay in the displacement text.
        int depth = 0;
        for (size_t i = s.size(); i-- > 0;) {
            if (s[i] == ']')
                ++depth;
            else if (s[i] == '[' && --depth == 0)
                return i;
        }
        return std::string_view::npos;
    }

    // The symbol table, the scope text and the error string belong to the caller, so a reader must
    // not outlive the call that made it.
    SymbolTable& symbols_;
    std::string_view scope_;
    std::string& error_;
};

}  // namespace

Operand parseOperand(std::string_view textIn, bool bitSyntax, SymbolTable& symbols,
                     std::string_view scope, std::string& error) {
    Operand op;
    std::string_view s = trim(textIn);
    if (s.empty()) {
        error = "missing operand";
        return op;
    }
    OperandReader read(symbols, scope, error);
    // Tested before the search for ':', so a colon in an immediate is left to the expression
    // parser.
    if (s[0] == '#') {
        op.type = OperandType::Immediate;
        op.expr = read.expr(s.substr(1));
        return op;
    }
    const size_t colon = findTopLevel(s, ':');
    if (colon != std::string_view::npos) {
        if (!read.prefix(trim(s.substr(0, colon)), op)) return op;
        s = trim(s.substr(colon + 1));
        // Needed for s.back() below, which requires at least one character.
        if (s.empty()) {
            error = "missing operand after ':'";
            return op;
        }
    }
    // The instruction's syntax takes precedence over the text's shape: with bitSyntax set, even
    // text ending in ']' goes to the bit reader.
    if (bitSyntax)
        read.bit(s, op);
    else if (s.back() == ']')
        read.memory(s, op);
    else
        read.registerOrValue(s, op);
    return op;
}

}  // namespace kv::u8::as
