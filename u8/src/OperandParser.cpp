#include "OperandParser.h"

#include "Text.h"

namespace u8::as {

namespace {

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
    return "no register " + text::upper(name) + ": " + what;
}

// Position of the '.' that separates a bit number, or npos.
size_t bitDot(std::string_view s) {
    int depth = 0;
    size_t found = std::string_view::npos;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == '.' && depth == 0 && i > 0 &&
                 (text::isIdentChar(s[i - 1]) || s[i - 1] == ')'))
            found = i;
    }
    return found;
}

}  // namespace

Operand parseOperand(std::string_view textIn, bool bitSyntax, SymbolTable& symbols,
                     std::string_view scope, std::string& error) {
    Operand op;
    std::string_view s = text::trim(textIn);
    if (s.empty()) {
        error = "missing operand";
        return op;
    }
    auto expr = [&](std::string_view t) { return parseExpression(t, symbols, scope, error); };
    auto checkedRegister = [&](std::string_view t) -> std::optional<RegisterName> {
        auto r = parseRegister(text::trim(t));
        if (r && r->badParity) {
            error = badRegisterMessage(text::trim(t), *r);
            return std::nullopt;
        }
        return r;
    };

    if (s[0] == '#') {
        op.type = OperandType::Immediate;
        op.expr = expr(s.substr(1));
        return op;
    }

    const size_t colon = text::findTopLevel(s, ':');
    if (colon != std::string_view::npos) {
        const std::string_view left = text::trim(s.substr(0, colon));
        s = text::trim(s.substr(colon + 1));
        auto r = parseRegister(left);
        if (r && r->cls == RegisterClass::Dsr) {
            op.prefix = PrefixType::Dsr;
        } else if (r && r->cls == RegisterClass::R) {
            op.prefix = PrefixType::Reg;
            op.prefixReg = r->number;
        } else if (r) {
            error =
                "a segment prefix is a constant, a byte register or DSR, not " + text::upper(left);
            return op;
        } else {
            op.prefix = PrefixType::Imm;
            op.prefixExpr = expr(left);
        }
        if (s.empty()) {
            error = "missing operand after ':'";
            return op;
        }
    }

    if (bitSyntax) {
        const size_t dot = bitDot(s);
        if (dot == std::string_view::npos) {
            error = "bit operand expected (Rn.bit or address.bit)";
            return op;
        }
        op.type = OperandType::Bit;
        op.bit = expr(s.substr(dot + 1));
        const std::string_view target = text::trim(s.substr(0, dot));
        if (auto r = checkedRegister(target)) {
            if (r->cls != RegisterClass::R) {
                error = "bit operations take a byte register or an address";
                return op;
            }
            op.bitOnRegister = true;
            op.reg = *r;
        } else if (error.empty()) {
            op.expr = expr(target);
        }
        return op;
    }

    if (s.back() == ']') {
        int depth = 0;
        size_t open = std::string_view::npos;
        for (size_t i = s.size(); i-- > 0;) {
            if (s[i] == ']')
                ++depth;
            else if (s[i] == '[' && --depth == 0) {
                open = i;
                break;
            }
        }
        if (open == std::string_view::npos) {
            error = "unbalanced '['";
            return op;
        }
        const std::string_view inside = text::trim(s.substr(open + 1, s.size() - open - 2));
        const std::string_view disp = text::trim(s.substr(0, open));
        std::string insideUpper = text::upper(inside);
        std::erase(insideUpper, ' ');
        if (insideUpper == "EA" || insideUpper == "EA+") {
            if (!disp.empty()) {
                error = "[EA] and [EA+] take no displacement";
                return op;
            }
            op.type = insideUpper == "EA" ? OperandType::MemEa : OperandType::MemEaInc;
            return op;
        }
        auto r = checkedRegister(inside);
        if (!error.empty()) return op;
        if (!r || r->cls != RegisterClass::ER) {
            error = "expected [ERn], [BP], [FP], [EA] or [EA+]";
            return op;
        }
        op.reg = *r;
        if (disp.empty()) {
            op.type = OperandType::MemIndirect;
        } else {
            op.type = OperandType::MemDisp;
            op.expr = expr(disp);
        }
        return op;
    }

    if (auto r = checkedRegister(s)) {
        if (op.prefix != PrefixType::None) {
            error = "a register operand takes no segment prefix";
            return op;
        }
        op.type = OperandType::Register;
        op.reg = *r;
        return op;
    }
    if (!error.empty()) return op;
    op.type = OperandType::Expression;
    op.expr = expr(s);
    return op;
}

}  // namespace u8::as
