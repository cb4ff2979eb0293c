// Assembler expressions: parsed once into a flat tree, evaluated on every pass.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "u8/src/SymbolTable.h"

namespace kv::u8::as {

enum class NodeKind : uint8_t {
    Number,
    Symbol,
    Here,
    Neg,
    Not,
    LogNot,
    Low,
    High,
    Seg,
    Offset,
    Mul,
    Div,
    Mod,
    Add,
    Sub,
    Shl,
    Shr,
    Lt,
    Le,
    Gt,
    Ge,
    Eq,
    Ne,
    And,
    Xor,
    Or,
    LogAnd,
    LogOr,
};

struct Node {
    NodeKind kind;
    int64_t value = 0;  // number, or symbol index
    int32_t a = -1, b = -1;
};

// The root is the last node; an empty expression has no nodes.
struct Expr {
    std::vector<Node> nodes;
    bool empty() const { return nodes.empty(); }
};

struct EvalResult {
    enum class Error : uint8_t { None, Undefined, DivideByZero };
    int64_t value = 0;
    Error error = Error::None;
    uint32_t symbol = 0;  // the undefined symbol
    bool ok() const { return error == Error::None; }
};

// Nesting of operators and parentheses an expression may have: far more than
// any real source needs, and few enough that parsing and evaluating stay well
// inside the stack.
inline constexpr int kMaxExpressionDepth = 256;

// Parses `text` (the whole of it). Symbols are interned into `symbols`, local
// names qualified with `scope`. On failure `error` says why; on success it
// is left as it was.
Expr parseExpression(std::string_view text, SymbolTable& symbols, std::string_view scope,
                     std::string& error);

// `here` is the value of `$`, the address of the current statement.
EvalResult evaluate(const Expr& e, const SymbolTable& symbols, int64_t here);

}  // namespace kv::u8::as
