// Reading sources: lines, .include, .macro/.rept blocks and conditionals.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "u8/ReadWholeFile.h"
#include "u8/src/Assembly.h"
#include "u8/src/InstructionEncoder.h"
#include "u8/src/Text.h"

namespace kv::u8::as {

namespace {

// Splits at the first white space and trims the rest. The line must come in trimmed, since a
// leading blank would give an empty word. Both results are views into the line and live no longer
// than it does.
std::pair<std::string_view, std::string_view> firstWord(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    return {line.substr(0, i), trim(line.substr(i))};
}

// The whole text has to qualify, so an empty string, or a name followed by anything else, is
// refused.
bool isIdentifier(std::string_view s) {
    if (s.empty() || !isIdentStart(s[0])) return false;
    for (char c : s)
        if (!isIdentChar(c)) return false;
    return true;
}

// Replaces \param, \@ (the expansion's number) and \() (nothing) in a macro
// line, handing the result to `put` piece by piece: the same walk sizes a
// line before it is built and builds it.
template <typename Put>
void substitute(std::string_view line, const Macro& m, const std::vector<std::string_view>& values,
                std::string_view expansion, Put&& put) {
    size_t run = 0;  // start of the text that stays as it stands
    // Stops one short of the end: a backslash as the last character has nothing after it and stays
    // as text.
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        if (line[i] != '\\') continue;
        std::string_view with;
        size_t end = i + 1;
        if (line[end] == '@') {
            with = expansion;
            ++end;
        } else if (line[end] == '(' && end + 1 < line.size() && line[end + 1] == ')') {
            // Ends a parameter name where more letters follow: with reg = R0, "\reg\()_x" becomes
            // "R0_x", whereas "\reg_x" would look for a parameter called reg_x.
            end += 2;
        } else {
            while (end < line.size() && isIdentChar(line[end])) ++end;
            // The whole run of identifier characters is compared, in its exact case, so "\ab"
            // never stands for a parameter a followed by b.
            const auto p =
                std::find(m.params.begin(), m.params.end(), line.substr(i + 1, end - i - 1));
            // An unknown name is left as written, backslash included, because `run` has not moved.
            if (p == m.params.end()) continue;
            with = values[static_cast<size_t>(p - m.params.begin())];
        }
        // For "MOV \r, #1" with r = R2 the pieces are "MOV ", "R2" and ", #1". Scanning resumes
        // after the name, so a backslash inside an inserted value is not expanded again.
        put(line.substr(run, i - run));
        put(with);
        run = end;
        i = end - 1;
    }
    put(line.substr(run));
}

bool isConditionalWord(std::string_view upperWord) {
    // This list must agree with the words handleConditional acts on: skippable drops other lines
    // unread, and a conditional lost that way would upset the nesting.
    return upperWord == ".IF" || upperWord == ".IFDEF" || upperWord == ".IFNDEF" ||
           upperWord == ".ELSEIF" || upperWord == ".ELSE" || upperWord == ".ENDIF";
}

}  // namespace

Assembly::Assembly(const AssemblerOptions& options) : options_(options) {}

// The returned index is what a Location stores as its file. A path included twice gets an entry
// for each time.
uint32_t Assembly::addFile(const std::string& path) {
    files_.push_back(path);
    return static_cast<uint32_t>(files_.size() - 1);
}

// Looking at the innermost condition is enough, because its flag already takes in the state of the
// conditions around it.
bool Assembly::active() const { return conditions_.empty() || conditions_.back().active; }

// The totals run over the whole assembly and not per macro, so many small or nested expansions
// count together. Reaching a limit exactly is still allowed. Returns false when the expansion must
// not go ahead.
bool Assembly::chargeExpansion(const Origin& o, uint64_t lines, uint64_t bytes) {
    // Once a limit is passed every later request is refused without a second message.
    if (expansionSpent_) return false;
    expandedLines_ += lines;
    expandedBytes_ += bytes;
    if (expandedLines_ > options_.maxExpandedLines) {
        error(o, "macro and .rept expansion makes more than " +
                     std::to_string(options_.maxExpandedLines) + " lines; stopping");
        expansionSpent_ = true;
    } else if (expandedBytes_ > options_.maxExpandedBytes) {
        error(o, "macro and .rept expansion makes more than " +
                     std::to_string(options_.maxExpandedBytes) + " bytes of text; stopping");
        expansionSpent_ = true;
    }
    return !expansionSpent_;
}

// Judges a macro line before its parameters are filled in. While a block is being collected every
// line is needed, so none may be skipped.
bool Assembly::skippable(std::string_view raw) const {
    if (block_ || active()) return false;
    const std::string_view word = firstWord(trim(raw.substr(0, commentStart(raw)))).first;
    // A first word with a backslash in it could turn into .endif once filled in, so such a line
    // has to be built and read.
    return word.find('\\') == std::string_view::npos && !isConditionalWord(upper(word));
}

void Assembly::defineCommandLineSymbols() {
    for (const auto& [name, value] : options_.defines) {
        const uint32_t sym = symbols_.intern(name);
        if (!isIdentifier(name) || isReservedName(name)) {
            errors_.push_back({"(command line)", 0, "bad symbol name '" + name + "' in -D"});
            continue;
        }
        // Interning may have added a symbol, so claimed_ grows to the same length before it is
        // indexed. The mark is what lets .ifdef see the name.
        claimed_.resize(symbols_.size());
        claimed_[sym] = true;
        symbols_[sym].value = value;
        symbols_[sym].defined = true;
    }
}

// Feeds the text to processLine line by line, counting lines from 1. An empty source still yields
// one empty line.
void Assembly::readSource(std::string_view source, uint32_t file, int depth) {
    uint32_t lineNo = 0;
    size_t pos = 0;
    while (pos <= source.size() && !stopped()) {
        size_t nl = source.find('\n', pos);
        if (nl == std::string_view::npos) nl = source.size();
        // "a\n" is one line: after it pos equals the size, and without this test a second, empty
        // line would be read.
        if (nl == source.size() && pos == source.size() && pos > 0)
            break;  // after the last newline
        std::string_view line = source.substr(pos, nl - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNo;
        const Location here{file, lineNo};
        // Outside any expansion the outer and the inner place are the same, and the context is 0.
        processLine(line, Origin{here, here, 0}, depth);
        if (nl == source.size()) break;
        pos = nl + 1;
    }
}

// Handles a line in a fixed order: block collection, conditionals, the skip of inactive text,
// block openers, and finally statements. Changing the order would change which lines are seen
// inside blocks and skipped parts.
void Assembly::processLine(std::string_view raw, const Origin& o, int depth) {
    const std::string_view line = trim(raw.substr(0, commentStart(raw)));
    // Conditionals inside a block are stored, not judged; they take effect when the block is
    // expanded.
    if (block_) {
        handleBlockCollection(line, raw);
        return;
    }
    const auto [word, rest] = firstWord(line);
    const std::string upperWord = upper(word);
    // Comes before the test of active(), since a skipped part must still count nested .if lines
    // and find its own .endif.
    if (handleConditional(upperWord, rest, o)) return;
    if (!active()) return;
    if (upperWord == ".MACRO") {
        beginMacro(rest, o, depth);
        return;
    }
    if (upperWord == ".REPT") {
        int64_t count = 0;
        std::string err;
        const Expr e = parseExpression(rest, symbols_, scope_, err);
        if (!err.empty()) {
            error(o, ".rept: " + err);
        } else if (evaluateNow(e, 0, count, o, ".rept") && (count < 0 || count > 100000)) {
            error(o, ".rept count " + std::to_string(count) + " out of range 0..100000");
            count = 0;
        }
        // The block is opened even after a bad count, then with 0 repeats, so that its lines are
        // swallowed up to .endr and not assembled once as ordinary text.
        block_ = Block{false, 0, {}, count, depth, o};
        return;
    }
    // Reached only with no block open, as an open one takes its closing line in
    // handleBlockCollection.
    if (upperWord == ".ENDM" || upperWord == ".ENDR") {
        error(o, std::string(word) + " without " + (upperWord == ".ENDM" ? ".macro" : ".rept"));
        return;
    }
    parseStatement(line, raw, o, depth);
}

// Stores raw lines until the closer that belongs to the opening line. Inner blocks are kept as
// text and opened only when the outer one is expanded.
void Assembly::handleBlockCollection(std::string_view line, std::string_view raw) {
    const std::string word = upper(firstWord(line).first);
    Block& b = *block_;
    if (word == ".MACRO" || word == ".REPT") {
        ++b.nesting;
    } else if (word == ".ENDM" || word == ".ENDR") {
        if (b.nesting > 0) {
            // An inner closer goes on to the append at the end, so the stored body stays balanced.
            // The outer closer returns before it and is not stored.
            --b.nesting;
        } else {
            if ((word == ".ENDM") != b.isMacro) {
                error(b.where, word + " closes a " + (b.isMacro ? ".macro" : ".rept") + " block");
                block_.reset();
                return;
            }
            // Moved out and reset before expansion: expandRept calls processLine, which would
            // collect the lines again if a block were still open. After the reset b refers to
            // nothing.
            Block done = std::move(*block_);
            block_.reset();
            if (!done.isMacro) {
                expandRept(done);
                return;
            }
            // The upper-case key makes macro names independent of case. On a duplicate the earlier
            // definition stands.
            const std::string key = upper(done.macro.name);
            if (macros_.contains(key)) {
                error(done.where, "macro '" + done.macro.name + "' is already defined");
                return;
            }
            contexts_.push_back(done.macro.name);
            // Lines expanded from this macro carry the index as their origin's context.
            done.macro.context = static_cast<uint32_t>(contexts_.size() - 1);
            macros_.emplace(key, std::move(done.macro));
            return;
        }
    }
    b.macro.body.emplace_back(raw);  // a .rept block keeps its lines there too
}

// Returns true for every conditional word, also when it is faulty, so the line goes no further.
// The word must come in upper case.
bool Assembly::handleConditional(std::string_view word, std::string_view rest, const Origin& o) {
    if (word == ".IF" || word == ".IFDEF" || word == ".IFNDEF") {
        const bool parentActive = active();
        bool cond = false;
        // Inside a skipped part the condition is not evaluated and cannot raise errors, but an
        // entry is still pushed so that its .endif finds a partner.
        if (parentActive) {
            if (word == ".IF") {
                std::string err;
                Expr e = parseExpression(rest, symbols_, scope_, err);
                int64_t v = 0;
                if (!err.empty())
                    error(o, ".if: " + err);
                else if (evaluateNow(e, 0, v, o, ".if"))
                    cond = v != 0;
            } else {
                const std::string name = qualify(trim(rest), scope_);
                if (!isIdentifier(trim(rest))) error(o, std::string(word) + " needs a symbol name");
                auto sym = symbols_.find(name);
                // Being in the symbol table is not enough, since a name is also interned when it
                // is only used. What counts is claimed_ at this point of the reading.
                const bool defined = sym && *sym < claimed_.size() && claimed_[*sym];
                // For .ifndef the left side is false, so the condition holds when `defined` is
                // false too.
                cond = (word == ".IFDEF") == defined;
            }
        }
        conditions_.push_back({parentActive && cond, cond, false, parentActive, o});
        return true;
    }
    if (word == ".ELSEIF" || word == ".ELSE" || word == ".ENDIF") {
        if (conditions_.empty()) {
            error(o, std::string(word) + " without .if");
            return true;
        }
        Condition& c = conditions_.back();
        if (word == ".ENDIF") {
            conditions_.pop_back();
            return true;
        }
        if (c.seenElse) {
            error(o, std::string(word) + " after .else");
            return true;
        }
        bool cond = true;
        // An .elseif is evaluated only if it could still be chosen; after a taken branch its
        // expression is not even parsed.
        if (word == ".ELSEIF" && c.parentActive && !c.taken) {
            std::string err;
            Expr e = parseExpression(rest, symbols_, scope_, err);
            int64_t v = 0;
            if (!err.empty()) error(o, ".elseif: " + err);
            cond = err.empty() && evaluateNow(e, 0, v, o, ".elseif") && v != 0;
        }
        if (word == ".ELSE") c.seenElse = true;
        // At most one branch is read. For .if 0, .elseif 1, .else the first leaves taken false,
        // the second becomes active and sets it, and the third is then shut out.
        c.active = c.parentActive && !c.taken && cond;
        c.taken = c.taken || c.active;
        return true;
    }
    return false;
}

// Reads the macro's head and opens a block for its body. Errors here do not prevent that, so the
// lines up to .endm are not assembled as ordinary text.
void Assembly::beginMacro(std::string_view rest, const Origin& o, int depth) {
    auto [name, params] = firstWord(rest);
    // Allows a comma between the name and the first parameter.
    if (!name.empty() && name.back() == ',') name.remove_suffix(1);
    Block b{true, 0, {}, 0, depth, o};
    b.macro.name = std::string(name);
    b.macro.defined = o.inner;
    if (!isIdentifier(name)) {
        error(o, ".macro needs a name");
    } else if (isMnemonic(upper(name)) || isReservedName(name)) {
        error(o, "macro name '" + std::string(name) + "' is an instruction or register name");
    }
    if (!params.empty()) {
        for (std::string_view p : splitTopLevel(params, ',')) {
            // Without '=' this stays empty, which marks the parameter as required; "b=5" gives the
            // default "5". One entry is stored per parameter, so params and defaults share their
            // index.
            std::optional<std::string> def;
            const size_t eq = p.find('=');
            if (eq != std::string_view::npos) {
                def = std::string(trim(p.substr(eq + 1)));
                p = trim(p.substr(0, eq));
            }
            if (!isIdentifier(p)) error(o, "bad macro parameter '" + std::string(p) + "'");
            b.macro.params.emplace_back(p);
            b.macro.defaults.push_back(def);
        }
    }
    block_ = std::move(b);
}

// Binds the arguments, charges for the full text, then builds each line and sends it through
// processLine as if it stood in the source.
void Assembly::expandMacro(const Macro& m, std::string_view args, const Origin& o, int depth) {
    if (depth >= kMaxDepth) {
        error(o, "macro '" + m.name + "' nested more than " + std::to_string(kMaxDepth) +
                     " deep (does it call itself?)");
        return;
    }
    std::vector<std::string_view> given;
    // Blank text counts as no arguments, not as a single empty one.
    if (!trim(args).empty()) given = splitTopLevel(args, ',');
    if (given.size() > m.params.size()) {
        error(o, "macro '" + m.name + "' takes " + std::to_string(m.params.size()) +
                     " argument(s), " + std::to_string(given.size()) + " given");
        return;
    }
    // These are views into the argument text and the macro's defaults, both of which must last
    // until the expansion ends.
    std::vector<std::string_view> values(m.params.size());
    for (size_t i = 0; i < m.params.size(); ++i) {
        // With parameters a and b=5, the argument R1 gives a = R1 and b = 5. An argument left
        // empty between commas takes the default or, lacking one, stays empty; only one beyond the
        // end of the list is reported as missing.
        if (i < given.size() && !given[i].empty())
            values[i] = given[i];
        else if (m.defaults[i])
            values[i] = *m.defaults[i];
        else if (i >= given.size()) {
            error(o, "macro '" + m.name + "': missing argument '" + m.params[i] + "'");
            return;
        }
    }
    // A new number for each expansion, so labels written with \@ differ from one use to the next.
    const std::string expansion = std::to_string(++expansionCount_);
    // The whole expansion is paid for before any of its text is built, so a
    // runaway is refused at the size it would have, not after making it.
    uint64_t bytes = 0;
    for (const std::string& raw : m.body)
        substitute(raw, m, values, expansion,
                   [&](std::string_view piece) { bytes += piece.size(); });
    if (!chargeExpansion(o, m.body.size(), bytes)) return;
    std::string line;
    for (size_t k = 0; k < m.body.size() && !stopped(); ++k) {
        // A line that a false .if skips is neither built nor read; only the
        // conditionals there still count.
        if (skippable(m.body[k])) continue;
        line.clear();
        substitute(m.body[k], m, values, expansion, [&](std::string_view piece) { line += piece; });
        const Origin child{
            o.loc, {m.defined.file, m.defined.line + 1 + static_cast<uint32_t>(k)}, m.context};
        processLine(line, child, depth + 1);
    }
}

// Sends the stored lines through processLine `repeat` times without substitution. Inside a macro
// the parameters were already filled in when the lines were collected.
void Assembly::expandRept(const Block& b) {
    if (b.depth >= kMaxDepth) {
        error(b.where, ".rept nested too deep");
        return;
    }
    uint64_t bodyBytes = 0;
    for (const std::string& raw : b.macro.body) bodyBytes += raw.size();
    const auto times = static_cast<uint64_t>(b.repeat);
    // The product is charged before the first line is read: 1000 repeats of 3 lines cost 3000 at
    // once. The count was held to 0..100000 when the block was opened.
    if (!chargeExpansion(b.where, times * b.macro.body.size(), times * bodyBytes)) return;
    for (int64_t r = 0; r < b.repeat && !stopped(); ++r) {
        for (size_t k = 0; k < b.macro.body.size() && !stopped(); ++k) {
            const Origin child{
                b.where.loc,
                {b.where.inner.file, b.where.inner.line + 1 + static_cast<uint32_t>(k)},
                b.where.context};
            processLine(b.macro.body[k], child, b.depth + 1);
        }
    }
}

// Tries the candidates in order and returns the first that can be read. That path is also added to
// files_, which the caller relies on.
std::optional<std::string> Assembly::resolveInclude(std::string_view name, const Origin& o) {
    namespace fs = std::filesystem;
    const fs::path requested{std::string(name)};
    std::vector<fs::path> candidates;
    if (requested.is_absolute()) {
        candidates.push_back(requested);
    } else {
        // The inner file is the one the line was written in, so an include inside a macro is
        // looked up beside the macro's definition and not beside its use.
        candidates.push_back(fs::path(files_[o.inner.file]).parent_path() / requested);
        for (const auto& dir : options_.includeDirs)
            candidates.push_back(fs::path(dir) / requested);
    }
    const auto read = [&](const std::string& path) {
        // A reader supplied in the options replaces access to the disk entirely.
        return options_.readFile ? options_.readFile(path) : readWholeFile(path);
    };
    for (const auto& c : candidates) {
        const std::string path = c.lexically_normal().string();
        if (auto content = read(path)) {
            addFile(path);  // handleInclude reads it as the newest file
            return content;
        }
    }
    return std::nullopt;
}

// Serves both directives: with `binaryInto` set the content goes into that statement, otherwise it
// is read as source text.
void Assembly::handleInclude(std::string_view rest, const Origin& o, int depth,
                             Statement* binaryInto) {
    const char* directive = binaryInto ? ".incbin" : ".include";
    rest = trim(rest);
    // The length test refuses a lone quote, which is both first and last character.
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') {
        error(o, std::string(directive) + " needs a quoted file name");
        return;
    }
    // Macros and .rept blocks count in the same depth, so a file that includes itself by way of a
    // macro is stopped too.
    if (depth >= kMaxDepth) {
        error(o, "includes nested more than " + std::to_string(kMaxDepth) + " deep");
        return;
    }
    const std::string_view name = rest.substr(1, rest.size() - 2);
    auto content = resolveInclude(name, o);
    if (!content) {
        error(o, "cannot open " + std::string(directive) + " file '" + std::string(name) + "'");
        return;
    }
    if (binaryInto) {
        binaryInto->blob.assign(content->begin(), content->end());
        // The size is fixed here; layout has no case for it and uses the value as it stands.
        binaryInto->size = static_cast<uint32_t>(binaryInto->blob.size());
        return;
    }
    // The index is taken before reading starts, since includes inside this file add entries of
    // their own. `content` stays alive during the call, which works on views into it.
    readSource(*content, static_cast<uint32_t>(files_.size() - 1), depth + 1);
}

}  // namespace kv::u8::as
