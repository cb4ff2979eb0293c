// Layout passes (addresses until they settle) and the final emission.
#include "u8/src/Assembly.h"
#include "u8/src/InstructionEncoder.h"
#include "u8/src/Text.h"

namespace kv::u8::as {

namespace {

constexpr int kMaxPasses = 64;
constexpr int64_t kAddressLimit = 0x1000000;  // keeps runaway layouts finite

// An undefined symbol and a division by zero both come back as nullopt. During layout that means
// "not known yet" and is passed over in silence; finalValue evaluates the same expressions again
// at emission and reports them.
std::optional<int64_t> valueOf(const Expr& e, const SymbolTable& symbols, int64_t here) {
    const EvalResult r = evaluate(e, symbols, here);
    if (!r.ok()) return std::nullopt;
    return r.value;
}

}  // namespace

// Walks the statements again and again, each pass working with the symbol values the one before
// left behind. A forward reference is unknown in the first pass, gets its value when the walk
// reaches the label, and may then change sizes in the next pass. The errors for bad operands are
// left to emission, which must run after this.
void Assembly::layout() {
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool changed = false;
        int64_t addr = 0;
        for (Statement& st : statements_) {
            switch (st.kind) {
                case StatementKind::Org:
                    // An origin that is unknown or out of range leaves the address where it was;
                    // checkPlacement reports it later.
                    if (auto v = valueOf(st.arg, symbols_, addr);
                        v && *v >= 0 && *v < kAddressLimit)
                        addr = *v;
                    st.size = 0;
                    break;
                case StatementKind::Align:
                    // Rounds up to the next multiple. At address 5 with .align 4 the step is (4 -
                    // 1) % 4 = 3, giving 8; at address 8 it is (4 - 0) % 4 = 0, so the outer %
                    // keeps an aligned address in place.
                    if (auto v = valueOf(st.arg, symbols_, addr); v && *v > 0 && *v <= 0x10000)
                        addr += (*v - addr % *v) % *v;
                    st.size = 0;
                    break;
                default:
                    break;
            }
            // Taken after .org and .align have moved the address, so a label on such a line names
            // the new place, and before the statement's own size is added.
            st.address = static_cast<uint32_t>(addr);
            for (uint32_t l : st.labels) {
                Symbol& s = symbols_[l];
                // A first definition counts as a change even when the value is already equal,
                // since expressions earlier in the pass saw the symbol as undefined.
                if (!s.defined || s.value != addr) {
                    s.defined = true;
                    s.value = addr;
                    changed = true;
                }
            }
            switch (st.kind) {
                case StatementKind::Instruction: {
                    if (st.forms.size() > 1 && !st.longLocked) {
                        // A displacement known to be out of Disp6 reach keeps the
                        // long form for good, so the passes cannot oscillate.
                        for (const Operand& o : st.operands) {
                            if (o.type != OperandType::MemDisp) continue;
                            // An unknown displacement does not lock the form; a later pass decides
                            // once the value is there.
                            auto v = valueOf(o.expr, symbols_, addr);
                            if (v && (*v < -32 || *v > 31)) st.longLocked = true;
                        }
                    }
                    // The lock is updated first, so that chooseForm sees it in this same pass.
                    st.size = encodedSize(*chooseForm(st, symbols_), st.operands);
                    break;
                }
                case StatementKind::Space:
                    if (auto v = valueOf(st.arg, symbols_, addr);
                        v && *v >= 0 && *v < kAddressLimit)
                        st.size = static_cast<uint32_t>(*v);
                    else
                        st.size = 0;
                    break;
                case StatementKind::Equ:
                    // An .equ takes part in settling like a label: a new value forces another
                    // pass. While its expression is unknown, the symbol keeps its state.
                    if (auto v = valueOf(st.arg, symbols_, addr)) {
                        Symbol& s = symbols_[st.symbol];
                        if (!s.defined || s.value != *v) {
                            s.defined = true;
                            s.value = *v;
                            changed = true;
                        }
                    }
                    break;
                default:
                    break;
            }
            // The sum is formed in 64 bits and capped, so a huge .ds cannot wrap the address, and
            // st.address still fits in 32 bits.
            addr = std::min<int64_t>(addr + st.size, kAddressLimit);
        }
        // A pass without changes computed its sizes from the very symbol values that now stand, so
        // another pass would give the same result.
        if (!changed) return;
    }
    errors_.push_back({files_[0], 0,
                       "addresses do not settle after " + std::to_string(kMaxPasses) +
                           " passes (a size depends on a later label in a loop)"});
}

// Places the bytes of one statement completely or not at all: both checks come before the first
// write, and a refused statement leaves image and written_ as they were.
void Assembly::emitBytes(const Statement& st, uint32_t address, const uint8_t* data, size_t n,
                         AssemblyResult& result) {
    if (n == 0) return;
    // Widened to 64 bits so the sum cannot wrap. With an image of 0x20000, two bytes at 0x1FFFF
    // end at 0x20001 and are refused; one byte there fits.
    if (static_cast<uint64_t>(address) + n > options_.imageSize) {
        error(st, "bytes at " + hex(address, 5) + " lie outside the image (size " +
                      hex(options_.imageSize, 5) + ")");
        return;
    }
    // A separate loop from the one that writes, so that an overlap found in the middle leaves no
    // half-written statement.
    for (size_t i = 0; i < n; ++i) {
        if (written_[address + i]) {
            error(st, "overwrites bytes already placed at " + hex(address + i, 5));
            return;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        written_[address + i] = true;
        result.image[address + i] = data[i];
    }
}

// Evaluates with the settled symbols and turns a failure into an error that starts with `what`,
// the directive's name. On false `out` is untouched.
bool Assembly::finalValue(const Statement& st, const Expr& e, int64_t& out, const char* what) {
    const EvalResult r = evaluate(e, symbols_, st.address);
    if (r.error == EvalResult::Error::Undefined) {
        error(st, std::string(what) + ": undefined symbol '" + symbols_[r.symbol].name + "'");
        return false;
    }
    if (r.error == EvalResult::Error::DivideByZero) {
        error(st, std::string(what) + ": division by zero");
        return false;
    }
    out = r.value;
    return true;
}

// Reports for statements that place no bytes what layout passed over without a word.
void Assembly::checkPlacement(const Statement& st) {
    int64_t v = 0;
    switch (st.kind) {
        case StatementKind::Org:
            // An origin equal to the image size is accepted, as nothing is placed by it; a byte
            // emitted there is then refused by emitBytes.
            if (finalValue(st, st.arg, v, ".org") && (v < 0 || v > options_.imageSize))
                error(st, "origin " + hex(static_cast<uint64_t>(v)) + " outside the image (size " +
                              hex(options_.imageSize, 5) + ")");
            break;
        case StatementKind::Align:
            if (finalValue(st, st.arg, v, ".align") && (v <= 0 || v > 0x10000))
                error(st, "alignment " + std::to_string(v) + " out of range 1..65536");
            break;
        case StatementKind::Equ:
            // The value already sits in the symbol; the call is made for its error message.
            finalValue(st, st.arg, v, ".equ");
            break;
        default:
            break;
    }
}

// Leaves `bytes` empty unless a fill is given. Room without a fill thus keeps the image's fill
// value and is not marked in written_, so other statements may place bytes there.
void Assembly::spaceBytes(const Statement& st, std::vector<uint8_t>& bytes) {
    int64_t v = 0;
    if (!finalValue(st, st.arg, v, ".ds")) return;
    if (v < 0) {
        error(st, ".ds size " + std::to_string(v) + " is negative");
        return;
    }
    if (v >= kAddressLimit) {  // layout gave it no room
        error(st, ".ds size " + hex(static_cast<uint64_t>(v)) + " is too large");
        return;
    }
    if (st.arg2.empty()) return;
    int64_t fill = 0;
    if (!finalValue(st, st.arg2, fill, ".ds")) return;
    // Signed and unsigned spellings are both accepted: -1 and 255 give the same byte 0xFF.
    if (fill < -128 || fill > 255) {
        error(st, ".ds fill " + std::to_string(fill) + " does not fit in a byte");
        return;
    }
    bytes.assign(st.size, static_cast<uint8_t>(fill));
}

// Appends the items in source order, strings as their stored bytes and numbers low byte first. One
// bad item drops the whole statement.
void Assembly::dataBytes(const Statement& st, std::vector<uint8_t>& bytes) {
    const bool isByte = st.width == 1;
    // The range joins the signed and the unsigned one, so a byte may be written as -128 or as 255.
    const int64_t lo = isByte ? -128 : -32768;
    const int64_t hi = isByte ? 255 : 65535;
    for (const DataItem& d : st.items) {
        if (d.isString) {
            bytes.insert(bytes.end(), d.bytes.begin(), d.bytes.end());
            continue;
        }
        int64_t v = 0;
        if (!finalValue(st, d.expr, v, isByte ? ".db" : ".dw")) break;
        if (v < lo || v > hi) {
            error(st, "value " + (v < 0 ? std::to_string(v) : hex(static_cast<uint64_t>(v))) +
                          " does not fit in a " + (isByte ? "byte" : "word") +
                          (!isByte && v > hi ? " (use offset() for a code address)" : ""));
            break;
        }
        bytes.push_back(static_cast<uint8_t>(v));
        // 0x1234 becomes 34 12, and -2 becomes FE FF because the shift keeps the sign.
        if (!isByte) bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    // Leaving the loop early makes the data shorter than the size layout reserved. Clearing it
    // keeps a partial statement out of the image and the listing.
    if (bytes.size() != st.size) bytes.clear();
}

void Assembly::instructionBytes(const Statement& st, std::vector<uint8_t>& bytes) {
    if (st.address & 1) {
        error(st, "instruction at odd address " + hex(st.address, 5));
        return;
    }
    // An instruction may end exactly at the boundary: two bytes at 0xFFFE give 0x10000 and pass,
    // four give 0x10002 and are refused.
    if ((st.address & 0xFFFF) + st.size > 0x10000) {
        error(st, "instruction at " + hex(st.address, 5) + " crosses a 64K segment boundary");
        return;
    }
    // The same choice as in layout, now on the settled symbols; its length has to agree with
    // st.size, from which the following addresses were computed.
    const InstructionForm* f = chooseForm(st, symbols_);
    Encoded enc;
    std::string err;
    if (!encode(st, *f, symbols_, st.address, enc, err)) {
        error(st, err);
        return;
    }
    for (int i = 0; i < enc.count; ++i) {
        bytes.push_back(static_cast<uint8_t>(enc.words[static_cast<size_t>(i)]));
        bytes.push_back(static_cast<uint8_t>(enc.words[static_cast<size_t>(i)] >> 8));
    }
}

// Builds the image from the laid-out statements in source order. The image starts as all fill, and
// written_ starts clear so that overlaps can be detected.
void Assembly::emit(AssemblyResult& result) {
    result.image.assign(options_.imageSize, options_.fill);
    written_.assign(options_.imageSize, false);
    std::vector<uint8_t> bytes;
    for (const Statement& st : statements_) {
        if (tooManyErrors_) break;
        // The buffer is shared by all statements. Emptied here, it also means "nothing to place"
        // when one of the byte makers returns early with an error.
        bytes.clear();
        switch (st.kind) {
            case StatementKind::Space:
                spaceBytes(st, bytes);
                break;
            case StatementKind::Data:
                dataBytes(st, bytes);
                break;
            case StatementKind::Incbin:
                bytes = st.blob;
                break;
            case StatementKind::Instruction:
                instructionBytes(st, bytes);
                break;
            default:
                checkPlacement(st);
                break;
        }
        emitBytes(st, st.address, bytes.data(), bytes.size(), result);
        const bool isCode = st.kind == StatementKind::Instruction;
        if (options_.makeListing) listStatement(st, bytes, isCode);
    }
}

}  // namespace kv::u8::as
