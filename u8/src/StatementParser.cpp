// Parsing one source line into a Statement: labels, directives, instructions.
#include <cctype>

#include "u8/src/Assembly.h"
#include "u8/src/InstructionEncoder.h"
#include "u8/src/OperandParser.h"
#include "u8/src/Text.h"

namespace kv::u8::as {

namespace {

// Length of a label name at the start of `s` ("name" or ".name"), or 0.
size_t labelLength(std::string_view s) {
    // An optional leading dot marks a local label, and the character after it must be a letter or
    // underscore. "loop:" gives 4 and ".x1" gives 3, while "." and ".1" give 0.
    size_t i = (!s.empty() && s[0] == '.') ? 1 : 0;
    if (i >= s.size() || !isIdentStart(s[i])) return 0;
    while (i < s.size() && isIdentChar(s[i])) ++i;
    return i;
}

// The first word of a statement: up to a space or '='.
size_t wordLength(std::string_view s) {
    // Stopping at '=' lets "X=5" split into "X" and "=5" without spaces. Text that begins with '='
    // gives 0, which equValue uses to recognise that form.
    size_t w = 0;
    while (w < s.size() && !std::isspace(static_cast<unsigned char>(s[w])) && s[w] != '=') ++w;
    return w;
}

// The value text of "NAME .equ value", "NAME equ value" or "NAME = value"
// (`word` NAME, `args` the rest), or nullopt when the line is none of them.
std::optional<std::string_view> equValue(std::string_view word, std::string_view args) {
    // Only a word as long as ".EQU" can match: the first argument of a macro
    // call can be megabytes long.
    const size_t a = wordLength(args.substr(0, 5));
    // Five characters are enough to tell ".EQU" from a longer word: ".EQUX" measures 5 and fails
    // the comparison below.
    const std::string_view second = args.substr(0, a);
    // The whole word has to be a label name. An empty word passes too, since both lengths are 0,
    // so a line such as "= 5" reaches defineEqu and gets its missing-name error.
    if (labelLength(word) != word.size() ||
        !(equalsNoCase(second, ".EQU") || equalsNoCase(second, "EQU") ||
          (a == 0 && !args.empty() && args[0] == '=')))
        return std::nullopt;
    // Skips the single '=' or the keyword; "= 5" and "EQU 5" both leave " 5".
    return args.substr(a == 0 ? 1 : a);
}

// True when the value depends on the address where the expression stands, so it can't be settled
// while lines are still being parsed.
bool containsHere(const Expr& e) {
    for (const Node& n : e.nodes)
        if (n.kind == NodeKind::Here) return true;
    return false;
}

}  // namespace

void Assembly::error(const Origin& o, std::string message) {
    if (tooManyErrors_) return;
    // The limit adds one closing message and sets the flag, so later calls return at once and at
    // most kMaxErrors + 1 entries are recorded here.
    if (errors_.size() >= kMaxErrors) {
        tooManyErrors_ = true;
        errors_.push_back({files_[o.loc.file], o.loc.line, "too many errors; stopping"});
        return;
    }
    // The entry itself points at the line the user wrote. For a statement from a macro, the suffix
    // adds the macro name and the line inside its body, which the outer location can't show.
    if (o.context != 0)
        message += " (in " + contexts_[o.context] + " at " + files_[o.inner.file] + ":" +
                   std::to_string(o.inner.line) + ")";
    errors_.push_back({files_[o.loc.file], o.loc.line, std::move(message)});
}

void Assembly::error(const Statement& st, std::string message) {
    error(Origin{st.loc, st.inner, st.context}, std::move(message));
}

// Evaluates an expression whose value can't wait for layout. `what` names the construct in the
// message, and `value` is written only on success, so callers must check the result before using
// it.
bool Assembly::evaluateNow(const Expr& e, int64_t here, int64_t& value, const Origin& o,
                           const char* what) {
    const EvalResult r = evaluate(e, symbols_, here);
    if (r.error == EvalResult::Error::Undefined) {
        error(o, std::string(what) + " needs a value known at this point; '" +
                     symbols_[r.symbol].name + "' is not defined yet");
        return false;
    }
    if (r.error == EvalResult::Error::DivideByZero) {
        error(o, std::string(what) + ": division by zero");
        return false;
    }
    value = r.value;
    return true;
}

// Gives a symbol its one definition. Parsing may intern a name that is only referenced, so
// presence in the table proves nothing; claimed_ records which indices really have a definition.
bool Assembly::claimSymbol(uint32_t sym, const Origin& o, bool isLabel) {
    // The table may have grown since the last call, and claimed_ is indexed by the same numbers,
    // so it has to catch up before the lookup.
    claimed_.resize(symbols_.size());
    Symbol& s = symbols_[sym];
    if (claimed_[sym]) {
        const std::string where =
            s.where.line ? " at " + files_[s.where.file] + ":" + std::to_string(s.where.line)
                         : " on the command line";
        error(o, "symbol '" + s.name + "' is already defined" + where);
        return false;
    }
    claimed_[sym] = true;
    s.isLabel = isLabel;
    s.where = o.loc;
    return true;
}

// Records the label's index on the statement without setting a value, because the address is known
// only at layout. `name` must not be empty.
void Assembly::defineLabel(std::string_view name, Statement& st, const Origin& o) {
    if (name[0] != '.') {
        if (isReservedName(name)) {
            error(o, "'" + std::string(name) + "' is a reserved name and cannot be a label");
            return;
        }
        // A global label opens a new scope: after "main:", ".x" becomes "main.x". This must
        // precede qualify and happens even if the claim below fails; local labels leave the scope
        // alone.
        scope_ = std::string(name);
    }
    const uint32_t sym = symbols_.intern(qualify(name, scope_));
    // A duplicate is not attached to the statement, so the first definition keeps its place.
    if (claimSymbol(sym, o, true)) st.labels.push_back(sym);
}

// Shared by the "NAME .equ value", "NAME = value" and ".equ NAME, value" forms. The statement
// becomes an Equ only after all checks pass; otherwise its kind stays None.
void Assembly::defineEqu(std::string_view name, std::string_view exprText, Statement& st,
                         const Origin& o) {
    name = trim(name);
    if (labelLength(name) != name.size() || name.empty()) {
        error(o, ".equ needs a symbol name");
        return;
    }
    if (isReservedName(name)) {
        error(o, "'" + std::string(name) + "' is a reserved name");
        return;
    }
    std::string err;
    // Parsing comes before the claim, so a malformed expression doesn't use up the name.
    Expr e = parseExpression(exprText, symbols_, scope_, err);
    if (!err.empty()) {
        error(o, err);
        return;
    }
    const uint32_t sym = symbols_.intern(qualify(name, scope_));
    if (!claimSymbol(sym, o, false)) return;
    // Constants known now can steer .if; the rest is settled during layout.
    if (!containsHere(e)) {
        // Address-dependent expressions were excluded above, so the 0 passed as the current
        // address can't leak into the constant.
        const EvalResult r = evaluate(e, symbols_, 0);
        // Failure is not reported here: a reference to a later symbol is legal, and the expression
        // kept in st.arg can be evaluated again.
        if (r.ok()) {
            symbols_[sym].value = r.value;
            symbols_[sym].defined = true;
        }
    }
    st.kind = StatementKind::Equ;
    st.symbol = sym;
    st.arg = std::move(e);
}

// Collects the items and their total size, which is fixed at parse time even if expression values
// aren't known yet. For example, .db "AB", 1, 2 takes 2 + 1 + 1 = 4 bytes. st.size is set only on
// success.
bool Assembly::parseData(std::string_view rest, Statement& st, const Origin& o, int width,
                         bool terminate) {
    st.kind = StatementKind::Data;
    st.width = static_cast<uint8_t>(width);
    if (trim(rest).empty()) {
        error(o, "data directive needs at least one value");
        return false;
    }
    uint32_t size = 0;
    for (std::string_view item : splitTopLevel(rest, ',')) {
        DataItem d;
        if (!item.empty() && item.front() == '"') {
            // The length test catches a lone quote, which would otherwise count as both the
            // opening and the closing one.
            if (item.size() < 2 || item.back() != '"') {
                error(o, "unterminated string");
                return false;
            }
            auto bytes = unescape(item.substr(1, item.size() - 2));
            if (!bytes) {
                error(o, "bad escape in string");
                return false;
            }
            if (width != 1) {
                error(o, "strings are allowed in .db, .ascii and .asciz only");
                return false;
            }
            d.isString = true;
            d.bytes = std::move(*bytes);
            size += static_cast<uint32_t>(d.bytes.size());
        } else {
            std::string err;
            d.expr = parseExpression(item, symbols_, scope_, err);
            if (!err.empty()) {
                error(o, err);
                return false;
            }
            size += static_cast<uint32_t>(width);
        }
        st.items.push_back(std::move(d));
    }
    // One zero byte ends the whole list, not each string: .asciz "a", "b" takes 3 bytes. Storing
    // it as a string item avoids building an expression for it.
    if (terminate) {
        DataItem zero;
        zero.isString = true;
        zero.bytes = std::string(1, '\0');
        st.items.push_back(std::move(zero));
        ++size;
    }
    st.size = size;
    return true;
}

bool Assembly::parseDirective(const std::string& word, std::string_view rest, Statement& st,
                              const Origin& o) {
    // Parses one argument and reports a failure under the directive's name. The branches below set
    // the kind only after it succeeds, so a bad argument leaves the statement without layout
    // effect.
    auto expr = [&](std::string_view t, Expr& out) {
        std::string err;
        out = parseExpression(t, symbols_, scope_, err);
        if (!err.empty()) error(o, word + ": " + err);
        return err.empty();
    };
    if (word == ".ORG") {
        if (expr(rest, st.arg)) st.kind = StatementKind::Org;
    } else if (word == ".ALIGN") {
        if (expr(rest, st.arg)) st.kind = StatementKind::Align;
    } else if (word == ".DS" || word == ".SPACE") {
        auto parts = splitTopLevel(rest, ',');
        if (parts.size() > 2) {
            error(o, word + " takes a size and an optional fill byte");
            return false;
        }
        // parts[0] exists even for an empty argument, because splitTopLevel returns at least one
        // part.
        if (!expr(parts[0], st.arg)) return false;
        if (parts.size() == 2 && !expr(parts[1], st.arg2)) return false;
        st.kind = StatementKind::Space;
    } else if (word == ".DB" || word == ".BYTE" || word == ".ASCII") {
        return parseData(rest, st, o, 1, false);
    } else if (word == ".ASCIZ") {
        return parseData(rest, st, o, 1, true);
    } else if (word == ".DW" || word == ".WORD") {
        return parseData(rest, st, o, 2, false);
    } else if (word == ".EQU") {
        // Only the keyword-first form arrives here; parseStatement has already handled the forms
        // that start with the name.
        const size_t comma = findTopLevel(rest, ',');
        if (comma == std::string_view::npos) {
            error(o, ".equ takes NAME, value");
            return false;
        }
        defineEqu(rest.substr(0, comma), rest.substr(comma + 1), st, o);
    } else if (word == ".ERROR") {
        std::string_view msg = trim(rest);
        if (msg.size() >= 2 && msg.front() == '"' && msg.back() == '"')
            msg = msg.substr(1, msg.size() - 2);
        error(o, std::string(msg.empty() ? ".error" : msg));
    } else {
        error(o, "unknown directive '" + word + "'");
        return false;
    }
    return true;
}

// Takes the line with leading blanks already removed, since a space in front would make the first
// word empty. The order of the tests sets precedence: label, constant, include, directive, macro,
// then instruction.
void Assembly::parseStatement(std::string_view line, std::string_view raw, const Origin& o,
                              int depth) {
    Statement st;
    st.loc = o.loc;
    st.inner = o.inner;
    st.context = o.context;
    if (options_.makeListing) st.text = std::string(raw);

    std::string_view rest = line;
    // The colon must follow the name directly. The label is taken off first, so whatever remains
    // is parsed as if it stood alone.
    if (const size_t n = labelLength(rest); n > 0 && n < rest.size() && rest[n] == ':') {
        defineLabel(rest.substr(0, n), st, o);
        rest = trim(rest.substr(n + 1));
    }
    if (rest.empty()) {
        statements_.push_back(std::move(st));
        return;
    }
    const size_t w = wordLength(rest);
    const std::string_view word = rest.substr(0, w);
    const std::string_view args = trim(rest.substr(w));
    // Tested before macros and instructions, so "NAME = value" defines a symbol even if NAME is
    // also a macro.
    if (const auto value = equValue(word, args)) {
        defineEqu(word, *value, st, o);
        statements_.push_back(std::move(st));
        return;
    }

    const std::string upperWord = upper(word);
    if (upperWord == ".INCLUDE" || upperWord == ".INCBIN") {
        const bool binary = upperWord == ".INCBIN";
        if (binary) st.kind = StatementKind::Incbin;
        // Stored before the include is handled, so a label on this line comes ahead of the
        // included statements. As st has been moved from, .incbin must work on the stored element.
        statements_.push_back(std::move(st));
        handleInclude(args, o, depth, binary ? &statements_.back() : nullptr);
        return;
    }
    if (upperWord[0] == '.') {
        parseDirective(upperWord, args, st, o);
        statements_.push_back(std::move(st));
        return;
    }
    // Macros are looked up before instructions, so a macro with a mnemonic's name wins. The
    // statement goes in first to keep its label ahead of the expansion.
    if (auto m = macros_.find(upperWord); m != macros_.end()) {
        statements_.push_back(std::move(st));
        expandMacro(m->second, args, o, depth);
        return;
    }
    parseInstruction(upperWord, args, st, o);
    statements_.push_back(std::move(st));
}

void Assembly::parseInstruction(const std::string& upperWord, std::string_view args, Statement& st,
                                const Origin& o) {
    // Only these three mnemonics make parseOperand read operands with bit syntax, such as "R0.3".
    const bool bitSyntax = upperWord == "SB" || upperWord == "RB" || upperWord == "TB";
    // Operands are built locally and moved into the statement only once a form matches, so a
    // failed line keeps kind None. The first bad operand ends the parse with one error.
    std::vector<Operand> operands;
    if (!args.empty()) {
        for (std::string_view t : splitTopLevel(args, ',')) {
            std::string err;
            operands.push_back(parseOperand(t, bitSyntax, symbols_, scope_, err));
            if (!err.empty()) {
                error(o, err);
                return;
            }
        }
    }
    std::string err;
    auto forms = selectForms(upperWord, operands, err);
    if (forms.empty()) {
        error(o, err);
        return;
    }
    st.kind = StatementKind::Instruction;
    st.forms = std::move(forms);
    st.operands = std::move(operands);
}

}  // namespace kv::u8::as
