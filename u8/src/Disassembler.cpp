/*
 * Turns machine words back into assembler source. disassemble() walks the bytes once, decodes a
 * word, joins a segment prefix to the instruction it applies to, and falls back to data directives
 * for whatever cannot stand as an instruction. formatInstruction() writes the operands from the
 * operand-kind table, and renderDisassembly() joins the lines into text that starts with .org and
 * carries address and words as comments.
 */
#include "u8/Disassembler.h"

#include "u8/src/Text.h"

namespace kv::u8 {

namespace {

using K = OperandKind;

std::string reg(const char* prefix, unsigned n) { return prefix + std::to_string(n); }

// Bits 2 and 8 together read "ELR, LR" in a PUSH and "LR, PC" in a POP.
std::string listText(unsigned bits, bool push) {
    // PUSH: ELR, EPSW, LR, EA (the order of transfer); POP mirrors it.
    std::string r;
    auto add = [&](unsigned bit, const char* name) {
        if (!(bits & bit)) return;
        if (!r.empty()) r += ", ";
        r += name;
    };
    if (push) {
        add(kListElrPc, "ELR");
        add(kListEpswPsw, "EPSW");
        add(kListLr, "LR");
        add(kListEa, "EA");
    } else {
        add(kListEa, "EA");
        add(kListLr, "LR");
        add(kListEpswPsw, "PSW");
        add(kListElrPc, "PC");
    }
    return r;
}

// p must decode to a prefix, since the result of decode() is used unchecked; disassemble() passes
// only such words.
std::string prefixText(uint16_t p) {
    const InstructionForm* f = decode(p);
    if (f->op == Op::PrefixImm) return std::to_string(imm8(p)) + ":";
    if (f->op == Op::PrefixReg) return reg("R", fieldM(p)) + ":";
    return "DSR:";
}

// A bare value: a data address, a branch target or a code address.
std::string addressText(const OperandKindInfo& d, uint16_t w, uint16_t w2, uint32_t address) {
    switch (d.use) {
        case FieldUse::BranchWords:
            // The target is worked out in 16 bits and the segment is put back from the
            // instruction's own address, so a branch stays in its segment.
            return hex((address & 0xF0000u) | relativeTarget(static_cast<uint16_t>(address), w), 5);
        case FieldUse::CodeSegment:
            return hex(static_cast<uint32_t>(cadrSegment(w)) << 16 | w2, 5);
        default:
            return hex(w2, 4);
    }
}

std::string operandText(K k, uint16_t w, uint16_t w2, uint32_t address) {
    const OperandKindInfo& d = operandInfo(k);
    const int32_t v = operandField(k, w);
    const std::string name(d.name);
    switch (d.syntax) {
        case OperandSyntax::None:
            return "";
        case OperandSyntax::Register:
            return name + std::to_string(v);
        case OperandSyntax::Fixed:
            return name;
        case OperandSyntax::Immediate:
            // The hex kinds are unsigned on reading, so an #imm8 encoded from -1 comes back as
            // 255, the same byte.
            return "#" + (d.hexText() ? hex(static_cast<uint32_t>(v), 2) : std::to_string(v));
        case OperandSyntax::Indirect:
            return "[" + name + std::to_string(v) + "]";
        case OperandSyntax::Displaced:
            // With a Value field, v is the displacement: 3FH in six bits reads as -1 and gives
            // -1[BP]. Otherwise v is the base register and the displacement is the second word.
            if (d.use == FieldUse::Value) return std::to_string(v) + "[" + name + "]";
            return hex(w2, 4) + "[" + name + std::to_string(v) + "]";
        case OperandSyntax::Address:
            return addressText(d, w, w2, address);
        case OperandSyntax::Bit:
            if (d.use == FieldUse::Value) return hex(w2, 4) + "." + std::to_string(v);
            return name + std::to_string(v) + "." + std::to_string(bit3(w));
        case OperandSyntax::List:
            return listText(regList(w), k == K::ListPush);
    }
    return "";
}

}  // namespace

std::string formatInstruction(const InstructionForm& f, const uint16_t* words, uint32_t address,
                              const uint16_t* prefix) {
    std::string r(f.mnemonic);
    const uint16_t w = words[0];
    // words[1] is read only for two-word forms, so a one-word array is enough for the others.
    const uint16_t w2 = f.words == 2 ? words[1] : 0;
    for (int i = 0; i < f.operandCount(); ++i) {
        r += i == 0 ? " " : ", ";
        if (prefix && isMemoryKind(f.operands[static_cast<size_t>(i)])) r += prefixText(*prefix);
        r += operandText(f.operands[static_cast<size_t>(i)], w, w2, address);
    }
    return r;
}

std::vector<DisassemblyLine> disassemble(std::span<const uint8_t> bytes, uint32_t base) {
    std::vector<DisassemblyLine> out;
    size_t pos = 0;
    auto word = [&](size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); };
    // Records the bytes at pos and then advances it, so the lines cover the input in order without
    // gaps or overlap.
    auto emit = [&](size_t size, std::string text) {
        out.push_back({static_cast<uint32_t>(base + pos),
                       std::vector<uint8_t>(bytes.begin() + static_cast<ptrdiff_t>(pos),
                                            bytes.begin() + static_cast<ptrdiff_t>(pos + size)),
                       std::move(text)});
        pos += size;
    };
    while (pos < bytes.size()) {
        const uint32_t address = static_cast<uint32_t>(base + pos);
        // Instructions start at even addresses. With base 101H the first byte goes out as data and
        // decoding starts at 102H; a lone last byte is data too.
        if ((address & 1) || pos + 2 > bytes.size()) {
            emit(1, dataDirective(bytes.subspan(pos, 1), false));
            continue;
        }
        const uint16_t w = word(pos);
        const InstructionForm* f = decode(w);
        const uint16_t* prefix = nullptr;
        size_t start = pos;
        if (f && f->isPrefix()) {
            // The prefix merges with a prefixable instruction that follows it.
            const InstructionForm* next = pos + 4 <= bytes.size() ? decode(word(pos + 2)) : nullptr;
            // The instruction must fit in the remaining bytes and share the prefix's segment: a
            // prefix at 0FFFEH would have its instruction at 10000H, so the two are not joined.
            if (next && next->prefixable() && pos + 2 + 2u * next->words <= bytes.size() &&
                ((address + 2) & 0xFFFF) != 0) {
                prefix = &w;
                f = next;
                start = pos + 2;
            } else {
                // A prefix that cannot be joined becomes a data word, and the word after it is
                // decoded afresh on the next pass.
                f = nullptr;
            }
        }
        const size_t end = f ? start + 2u * f->words : pos + 2;
        // A two-word instruction must not run past the data or a segment end.
        if (!f || end > bytes.size() || ((address & 0xFFFF) + (end - pos) > 0x10000)) {
            // Only one word is given up as data; an instruction's second word is then tried as an
            // instruction itself.
            emit(2, dataDirective(bytes.subspan(pos, 2), true));
            continue;
        }
        uint16_t words[2] = {word(start), f->words == 2 ? word(start + 2) : uint16_t{0}};
        const uint16_t prefixWord = w;
        emit(end - pos, formatInstruction(*f, words, static_cast<uint32_t>(base + start),
                                          prefix ? &prefixWord : nullptr));
    }
    return out;
}

std::string addressAndWords(uint32_t address, std::span<const uint8_t> bytes) {
    std::string r = hex(address, 5);
    r.pop_back();  // no H suffix in the comment column
    // Drops the extra leading zero of a six-character number, which keeps the address column at
    // five digits.
    if (r.size() > 5 && r[0] == '0') r.erase(0, 1);
    r += " ";
    static const char* digits = "0123456789ABCDEF";
    // Words are stored low byte first and shown high byte first: bytes 34 12 print as 1234. An odd
    // last byte prints as two digits.
    for (size_t i = 0; i < bytes.size(); i += 2) {
        r += ' ';
        if (i + 1 < bytes.size()) {
            r += digits[bytes[i + 1] >> 4];
            r += digits[bytes[i + 1] & 0xF];
        }
        r += digits[bytes[i] >> 4];
        r += digits[bytes[i] & 0xF];
    }
    return r;
}

std::string renderDisassembly(const std::vector<DisassemblyLine>& lines) {
    std::string r;
    if (lines.empty()) return r;
    r += "        .org " + hex(lines.front().address, 5) + "\n";
    for (const auto& l : lines) {
        std::string line = "        " + l.text;
        // The length test matters because resize() would cut a longer line; such a line just
        // pushes its comment to the right.
        if (line.size() < 40) line.resize(40, ' ');
        r += line + " ; " + addressAndWords(l.address, l.bytes) + "\n";
    }
    return r;
}

}  // namespace kv::u8
