// State of one assembly run: sources, macros, statements, symbols, errors.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "u8/Assembler.h"
#include "u8/src/Statement.h"
#include "u8/src/SymbolTable.h"

namespace kv::u8::as {

// Where a line came from: `loc` is the line the user wrote (for a macro
// expansion, the outermost invocation); `inner` the line of the macro body.
struct Origin {
    Location loc;
    Location inner;
    uint32_t context = 0;  // index into Assembly::contexts_ (0: not in a macro)
};

struct Macro {
    std::string name;
    std::vector<std::string> params;
    std::vector<std::optional<std::string>> defaults;
    std::vector<std::string> body;
    Location defined;
    uint32_t context = 0;
};

class Assembly {
  public:
    explicit Assembly(const AssemblerOptions& options);

    // Reads the main source, lays it out and emits the image.
    AssemblyResult run(std::string_view mainSource, const std::string& mainName);

  private:
    struct Condition {
        bool active;  // this branch is being assembled
        bool taken;   // some branch of this .if was taken
        bool seenElse;
        bool parentActive;
        Origin where;
    };
    std::vector<Condition> conditions_;

    // A .macro or .rept block being collected.
    struct Block {
        bool isMacro = false;
        int nesting = 0;
        Macro macro;
        int64_t repeat = 0;
        int depth = 0;
        Origin where;
    };
    // ---- Source reading (SourceReader.cpp) ----
    void defineCommandLineSymbols();
    void readSource(std::string_view source, uint32_t file, int depth);
    void processLine(std::string_view raw, const Origin& origin, int depth);
    void handleBlockCollection(std::string_view line, std::string_view raw);
    bool handleConditional(std::string_view word, std::string_view rest, const Origin& o);
    // Reads an included source, or for .incbin fills st.blob.
    void handleInclude(std::string_view rest, const Origin& o, int depth, Statement* binaryInto);
    void beginMacro(std::string_view rest, const Origin& o, int depth);
    void defineEqu(std::string_view name, std::string_view exprText, Statement& st,
                   const Origin& o);
    void expandMacro(const Macro& m, std::string_view args, const Origin& o, int depth);
    void expandRept(const Block& b);
    std::optional<std::string> resolveInclude(std::string_view name, const Origin& o);
    uint32_t addFile(const std::string& path);
    bool active() const;
    // Counts the lines and text an expansion makes, before it makes them;
    // false (after one error at the line that started it) once the budget
    // is spent.
    bool chargeExpansion(const Origin& o, uint64_t lines, uint64_t bytes);
    // A line of an expansion that a false .if skips and that cannot become a
    // conditional: it needs no text built for it.
    bool skippable(std::string_view raw) const;
    bool stopped() const { return tooManyErrors_ || expansionSpent_; }

    // ---- Statements (StatementParser.cpp) ----
    void parseStatement(std::string_view line, std::string_view raw, const Origin& o, int depth);
    // Operands and the forms that take them; an error leaves `st` without either.
    void parseInstruction(const std::string& upperWord, std::string_view args, Statement& st,
                          const Origin& o);
    bool parseDirective(const std::string& word, std::string_view rest, Statement& st,
                        const Origin& o);
    void defineLabel(std::string_view name, Statement& st, const Origin& o);
    bool claimSymbol(uint32_t sym, const Origin& o, bool isLabel);
    bool parseData(std::string_view rest, Statement& st, const Origin& o, int width,
                   bool terminate);

    // ---- Layout and output (Layout.cpp, Listing.cpp) ----
    void layout();
    void emit(AssemblyResult& result);
    // A statement's value at emission; false, with an error naming `what`,
    // when it cannot be worked out.
    bool finalValue(const Statement& st, const Expr& e, int64_t& out, const char* what);
    // .org, .align and .equ place no bytes but are checked once more here.
    void checkPlacement(const Statement& st);
    // The bytes of one statement; none after an error.
    void spaceBytes(const Statement& st, std::vector<uint8_t>& bytes);
    void dataBytes(const Statement& st, std::vector<uint8_t>& bytes);
    void instructionBytes(const Statement& st, std::vector<uint8_t>& bytes);
    void emitBytes(const Statement& st, uint32_t address, const uint8_t* data, size_t n,
                   AssemblyResult& result);
    void listStatement(const Statement& st, const std::vector<uint8_t>& bytes, bool isCode);
    void listOrg(uint32_t address);
    void collectSymbols(AssemblyResult& result) const;

    // ---- Diagnostics ----
    void error(const Origin& o, std::string message);
    void error(const Statement& st, std::string message);
    bool evaluateNow(const Expr& e, int64_t here, int64_t& value, const Origin& o,
                     const char* what);

    const AssemblerOptions& options_;
    std::vector<std::string> files_;
    std::vector<std::string> contexts_{""};
    SymbolTable symbols_;
    std::vector<bool> claimed_;                      // symbol already defined by a label or .equ
    std::deque<Statement> statements_;               // grows without moving what it holds
    std::unordered_map<std::string, Macro> macros_;  // by upper-case name
    std::string scope_;                              // last global label, for local labels
    uint64_t expansionCount_ = 0;
    uint64_t expandedLines_ = 0;
    uint64_t expandedBytes_ = 0;
    bool expansionSpent_ = false;

    std::optional<Block> block_;

    std::vector<Diagnostic> errors_;
    bool tooManyErrors_ = false;

    // Emission state
    std::vector<bool> written_;
    std::string listing_;
    uint32_t listNext_ = 0;
};

inline constexpr int kMaxDepth = 64;  // macro/include nesting
inline constexpr size_t kMaxErrors = 100;

}  // namespace kv::u8::as
