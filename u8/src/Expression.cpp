/*
 * Turns expression text into a flat tree and computes a 64-bit value from it. The parser climbs
 * operator precedence by recursion and appends a node only after its operands, so the root is the
 * last node and evaluation starts there and works down. Names are interned into the symbol table
 * while parsing, but their values are read at evaluation, so one tree can give new results as
 * symbols become defined. Both halves keep their first error: a parse error discards the tree,
 * while an evaluation error travels in the result beside a value that must then be ignored.
 */
#include "u8/src/Expression.h"

#include <algorithm>
#include <cctype>

#include "u8/src/Registers.h"
#include "u8/src/Text.h"

namespace kv::u8::as {

namespace {

// Holds the state of one parse. The methods share pos_, and one that fails records the message but
// still returns a valid node index, so its callers can go on linking nodes while the parse
// unwinds.
class Parser {
  public:
    Parser(std::string_view s, SymbolTable& symbols, std::string_view scope)
        : s_(s), symbols_(symbols), scope_(scope) {}

    Expr run(std::string& error) {
        skipSpace();
        if (pos_ >= s_.size())
            fail("expression expected");
        else
            parseBinary(0);
        skipSpace();
        // parseBinary stops quietly at the first thing that is not an operator, so leftovers are
        // caught here: "1 2" parses the 1, then fails on the 2.
        if (error_.empty() && pos_ < s_.size())
            fail("unexpected '" + std::string(s_.substr(pos_)) + "' in expression");
        // Only a failure writes `error`: a caller that parses several parts
        // into one message keeps the first failure.
        if (!error_.empty()) {
            error = error_;
            expr_.nodes.clear();
        }
        // Moves the tree out, so a Parser is good for one run.
        return std::move(expr_);
    }

  private:
    struct BinOp {
        size_t length;
        NodeKind kind;
        int precedence;
    };

    void fail(std::string message) {
        // Later failures can be mere consequences of the first, such as a missing ')' after a bad
        // operand.
        if (error_.empty()) error_ = std::move(message);
    }
    void skipSpace() {
        while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
    }
    static bool isSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }
    // Tracks the height of each node: evaluation recurses once per level, so
    // a tree taller than the limit is refused here rather than overflowing
    // the stack later.
    int32_t add(Node n) {
        // A leaf has height 1 and a parent one more than its taller child. In 1+2+3 the sums have
        // heights 2 and 3, so a flat chain of 257 operands is refused although nesting_ stays at 1
        // throughout.
        int height = 1;
        if (n.a >= 0) height = std::max(height, heights_[static_cast<size_t>(n.a)] + 1);
        if (n.b >= 0) height = std::max(height, heights_[static_cast<size_t>(n.b)] + 1);
        if (height > kMaxExpressionDepth) failTooDeep();
        // The node is stored even when it is too tall, which keeps the returned index usable and
        // heights_ in step with the nodes.
        expr_.nodes.push_back(n);
        heights_.push_back(height);
        return static_cast<int32_t>(expr_.nodes.size() - 1);
    }
    void failTooDeep() {
        fail("expression nested more than " + std::to_string(kMaxExpressionDepth) + " deep");
    }

    // The operator at the current position, if any; "<<" is not taken for
    // "<", "&&" not for "&". A binary chain asks twice at each operator (the
    // right operand's parse stops there, then its caller looks), so the last
    // answer is kept.
    std::optional<BinOp> peekBinOp() {
        skipSpace();
        if (pos_ != peekedAt_) {
            peekedAt_ = pos_;
            peeked_ = binOpAt(pos_);
        }
        return peeked_;
    }

    // Depends on the position alone, which is what lets peekBinOp cache by position. A higher
    // precedence binds tighter, in the order C uses: 1|2==2 groups as 1|(2==2).
    std::optional<BinOp> binOpAt(size_t at) const {
        if (at >= s_.size()) return std::nullopt;
        const char next = at + 1 < s_.size() ? s_[at + 1] : '\0';
        switch (s_[at]) {
            case '|':
                return next == '|' ? BinOp{2, NodeKind::LogOr, 1} : BinOp{1, NodeKind::Or, 3};
            case '&':
                return next == '&' ? BinOp{2, NodeKind::LogAnd, 2} : BinOp{1, NodeKind::And, 5};
            case '^':
                return BinOp{1, NodeKind::Xor, 4};
            case '=':
                if (next == '=') return BinOp{2, NodeKind::Eq, 6};
                return std::nullopt;
            case '!':
                if (next == '=') return BinOp{2, NodeKind::Ne, 6};
                return std::nullopt;
            case '<':
                if (next == '<') return BinOp{2, NodeKind::Shl, 8};
                return next == '=' ? BinOp{2, NodeKind::Le, 7} : BinOp{1, NodeKind::Lt, 7};
            case '>':
                if (next == '>') return BinOp{2, NodeKind::Shr, 8};
                return next == '=' ? BinOp{2, NodeKind::Ge, 7} : BinOp{1, NodeKind::Gt, 7};
            case '+':
                return BinOp{1, NodeKind::Add, 9};
            case '-':
                return BinOp{1, NodeKind::Sub, 9};
            case '*':
                return BinOp{1, NodeKind::Mul, 10};
            case '/':
                return BinOp{1, NodeKind::Div, 10};
            case '%':
                return BinOp{1, NodeKind::Mod, 10};
            default:
                return std::nullopt;
        }
    }

    // Takes in operators of at least minPrecedence. Asking for one more on the right makes equal
    // operators group to the left: in 10-4-3 the right side of the first '-' stops at the second,
    // giving (10-4)-3 = 3. In 1+2*3 the right side is parsed with minimum 10, which still admits
    // '*', so the product becomes the operand of '+'.
    int32_t parseBinary(int minPrecedence) {
        int32_t left = parseUnary();
        while (error_.empty()) {
            const std::optional<BinOp> op = peekBinOp();
            if (!op || op->precedence < minPrecedence) break;
            pos_ += op->length;
            const int32_t right = parseBinary(op->precedence + 1);
            left = add(Node{op->kind, 0, left, right});
        }
        return left;
    }

    // Every unary operator and parenthesis passes through here, so this one
    // guard bounds the parser's own recursion.
    int32_t parseUnary() {
        if (nesting_ >= kMaxExpressionDepth) {
            failTooDeep();
            // A dummy number gives the caller a valid index; run discards the tree because an
            // error is set.
            return add(Node{NodeKind::Number});
        }
        ++nesting_;
        const int32_t node = parseUnaryUnguarded();
        --nesting_;
        return node;
    }

    int32_t parseUnaryUnguarded() {
        skipSpace();
        if (pos_ >= s_.size()) {
            fail("expression ends early");
            return add(Node{NodeKind::Number});
        }
        const char c = s_[pos_];
        // The operand comes from parseUnary, not parseBinary, so a prefix binds tighter than a
        // binary operator: -2+5 is (-2)+5 = 3.
        auto unary = [&](NodeKind k, size_t len) {
            pos_ += len;
            const int32_t a = parseUnary();
            return add(Node{k, 0, a});
        };
        if (c == '-') return unary(NodeKind::Neg, 1);
        // A plus leaves no node but still counts toward the nesting limit.
        if (c == '+') {
            ++pos_;
            return parseUnary();
        }
        if (c == '~') return unary(NodeKind::Not, 1);
        if (c == '!' && s_.substr(pos_, 2) != "!=") return unary(NodeKind::LogNot, 1);
        // Operator words must match as a whole, so LOWER is still a symbol. If none matches, pos_
        // has not moved and parsePrimary reads the word again.
        if (isIdentStart(c)) {
            size_t end = pos_;
            while (end < s_.size() && isIdentChar(s_[end])) ++end;
            const std::string word = upper(s_.substr(pos_, end - pos_));
            NodeKind k{};
            bool isOperator = true;
            if (word == "LOW")
                k = NodeKind::Low;
            else if (word == "HIGH")
                k = NodeKind::High;
            else if (word == "SEG" || word == "SEGMENT")
                k = NodeKind::Seg;
            else if (word == "OFFSET")
                k = NodeKind::Offset;
            else
                isOperator = false;
            if (isOperator) return unary(k, end - pos_);
        }
        return parsePrimary();
    }

    // Needs pos_ inside the text and past any spaces, as parseUnaryUnguarded leaves it.
    int32_t parsePrimary() {
        const char c = s_[pos_];
        // Parentheses leave no node: precedence starts over at 0 and the root of the inner part is
        // returned.
        if (c == '(') {
            ++pos_;
            const int32_t inner = parseBinary(0);
            skipSpace();
            if (pos_ >= s_.size() || s_[pos_] != ')')
                fail("missing ')'");
            else
                ++pos_;
            return inner;
        }
        if (c == '$' && (pos_ + 1 >= s_.size() || !isIdentChar(s_[pos_ + 1]))) {
            ++pos_;
            return add(Node{NodeKind::Here});
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            // The whole run of identifier characters goes to parseNumber, so a malformed tail
            // makes a bad number instead of being left behind as a separate token.
            size_t end = pos_;
            while (end < s_.size() && isIdentChar(s_[end])) ++end;
            const std::string_view token = s_.substr(pos_, end - pos_);
            pos_ = end;
            auto v = parseNumber(token);
            if (!v) fail("bad number '" + std::string(token) + "'");
            return add(Node{NodeKind::Number, v.value_or(0)});
        }
        if (c == '\'') {
            // A backslash takes the next character with it, so the middle quote in '\'' does not
            // end the literal. That step of two can land past the end of the text, hence >= in the
            // test below.
            size_t end = pos_ + 1;
            while (end < s_.size() && s_[end] != '\'') end += (s_[end] == '\\') ? 2 : 1;
            if (end >= s_.size()) {
                fail("unterminated character literal");
                return add(Node{NodeKind::Number});
            }
            auto body = unescape(s_.substr(pos_ + 1, end - pos_ - 1));
            pos_ = end + 1;
            if (!body || body->size() != 1) fail("a character literal holds one character");
            // Going through uint8_t gives a byte above 127 the value 128..255 where a signed char
            // would make it negative.
            return add(Node{NodeKind::Number,
                            body && !body->empty() ? static_cast<uint8_t>((*body)[0]) : 0});
        }
        if (isIdentStart(c) || (c == '.' && pos_ + 1 < s_.size() && isIdentStart(s_[pos_ + 1]))) {
            size_t end = pos_ + 1;
            while (end < s_.size() && isIdentChar(s_[end])) ++end;
            // "global.local" names a local label of another scope.
            if (s_[pos_] != '.' && end + 1 < s_.size() && s_[end] == '.' &&
                isIdentStart(s_[end + 1])) {
                ++end;
                while (end < s_.size() && isIdentChar(s_[end])) ++end;
            }
            const std::string_view name = s_.substr(pos_, end - pos_);
            pos_ = end;
            if (parseRegister(name))
                fail("register " + std::string(name) + " is not allowed in an expression");
            // A name used before its definition gets its index here; whether it is defined is
            // asked only in Evaluator::leaf.
            return add(Node{NodeKind::Symbol, symbols_.intern(qualify(name, scope_))});
        }
        fail("unexpected '" + std::string(1, c) + "' in expression");
        ++pos_;
        return add(Node{NodeKind::Number});
    }

    // A view of the caller's text, as is scope_. The finished Expr holds only numbers and indices,
    // so it does not depend on either.
    std::string_view s_;
    SymbolTable& symbols_;
    std::string_view scope_;
    size_t pos_ = 0;
    // npos equals no position in the text, so the first peek computes its answer.
    size_t peekedAt_ = std::string_view::npos;
    std::optional<BinOp> peeked_;
    Expr expr_;
    std::vector<int> heights_;  // parallel to expr_.nodes
    int nesting_ = 0;
    std::string error_;
};

// Arithmetic wraps in 64 bits instead of overflowing.
int64_t wrap(uint64_t v) { return static_cast<int64_t>(v); }

// These two tests rely on the order of NodeKind: leaves first, then the unary kinds from Neg to
// Offset. A new kind must be placed within its group.
constexpr bool isLeaf(NodeKind k) { return k <= NodeKind::Here; }
constexpr bool isUnary(NodeKind k) { return k >= NodeKind::Neg && k <= NodeKind::Offset; }

int64_t unary(NodeKind k, int64_t a) {
    switch (k) {
        case NodeKind::Neg:
            // Subtracting as unsigned lets the smallest int64_t negate to itself; negating it as
            // signed would be undefined.
            return wrap(0 - static_cast<uint64_t>(a));
        case NodeKind::Not:
            return ~a;
        case NodeKind::LogNot:
            return a == 0;
        case NodeKind::Low:
            // For 0x12345, Low gives 0x45, High 0x23, Seg 1 and Offset 0x2345.
            return a & 0xFF;
        case NodeKind::High:
            return (a >> 8) & 0xFF;
        case NodeKind::Seg:
            return (a >> 16) & 0xFF;
        default:  // Offset
            return a & 0xFFFF;
    }
}

// Binary operators other than division, which can fail.
int64_t binary(NodeKind k, int64_t a, int64_t b) {
    switch (k) {
        case NodeKind::Mul:
            return wrap(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
        case NodeKind::Add:
            return wrap(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
        case NodeKind::Sub:
            return wrap(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
        case NodeKind::Shl:
            // C++ leaves shifts by a negative count or by 64 and more undefined, so such counts
            // act as if all bits were shifted out: 0 here, and for Shr the sign, so -8 >> 64 is
            // -1.
            return (b < 0 || b > 63) ? 0 : static_cast<int64_t>(static_cast<uint64_t>(a) << b);
        case NodeKind::Shr:
            return (b < 0 || b > 63) ? (a < 0 ? -1 : 0) : a >> b;
        case NodeKind::Lt:
            return a < b;
        case NodeKind::Le:
            return a <= b;
        case NodeKind::Gt:
            return a > b;
        case NodeKind::Ge:
            return a >= b;
        case NodeKind::Eq:
            return a == b;
        case NodeKind::Ne:
            return a != b;
        case NodeKind::And:
            return a & b;
        case NodeKind::Xor:
            return a ^ b;
        case NodeKind::Or:
            return a | b;
        case NodeKind::LogAnd:
            return (a != 0) && (b != 0);
        case NodeKind::LogOr:
            return (a != 0) || (b != 0);
        default:
            return 0;
    }
}

// Walks the tree with one result shared by the whole walk. An error does not stop it; the first
// one recorded stays.
struct Evaluator {
    const Expr& e;
    const SymbolTable& symbols;
    int64_t here;
    EvalResult result;

    int64_t eval(int32_t i) {
        const Node& n = e.nodes[static_cast<size_t>(i)];
        if (isLeaf(n.kind)) return leaf(n);
        const int64_t a = eval(n.a);
        if (isUnary(n.kind)) return unary(n.kind, a);
        // Both sides are evaluated before the operator is looked at, so && and || do not
        // short-circuit: 0 && 1/0 still reports a division by zero.
        const int64_t b = eval(n.b);
        if (n.kind == NodeKind::Div || n.kind == NodeKind::Mod) return divide(n.kind, a, b);
        return binary(n.kind, a, b);
    }

    int64_t leaf(const Node& n) {
        if (n.kind == NodeKind::Number) return n.value;
        if (n.kind == NodeKind::Here) return here;
        const Symbol& s = symbols[static_cast<uint32_t>(n.value)];
        if (!s.defined && result.ok()) {
            result.error = EvalResult::Error::Undefined;
            result.symbol = static_cast<uint32_t>(n.value);
        }
        // An undefined symbol still yields its stored value, so callers must look at the error
        // before using the result.
        return s.value;
    }

    // Division and remainder; by zero it is an error, and by -1 it cannot
    // overflow.
    int64_t divide(NodeKind k, int64_t a, int64_t b) {
        if (b == 0) {
            // If the divisor is zero because of an undefined symbol, Undefined was recorded first
            // and remains the error.
            if (result.ok()) result.error = EvalResult::Error::DivideByZero;
            return 0;
        }
        // The smallest int64_t divided by -1 does not fit in 64 bits, and its remainder is
        // undefined too, so both are worked out without dividing.
        if (b == -1) return k == NodeKind::Div ? wrap(0 - static_cast<uint64_t>(a)) : 0;
        // Rounds toward zero: -7/2 is -3 and -7%2 is -1.
        return k == NodeKind::Div ? a / b : a % b;
    }
};

}  // namespace

Expr parseExpression(std::string_view text, SymbolTable& symbols, std::string_view scope,
                     std::string& error) {
    return Parser(trim(text), symbols, scope).run(error);
}

EvalResult evaluate(const Expr& e, const SymbolTable& symbols, int64_t here) {
    Evaluator ev{e, symbols, here, {}};
    // An expression without nodes, such as one that failed to parse, evaluates to 0 with no error.
    if (e.nodes.empty()) return ev.result;
    ev.result.value = ev.eval(static_cast<int32_t>(e.nodes.size() - 1));
    return ev.result;
}

}  // namespace kv::u8::as
