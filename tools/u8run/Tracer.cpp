/*
 * Builds a trace line purely by reading code memory at the given address, so it must be called
 * before the instruction runs if it is to show the state the core starts from. A prefix word is
 * joined with the instruction after it.
 */
#include "tools/u8run/Tracer.h"

#include <cstdio>

#include "u8/Disassembler.h"

namespace kv::tools::u8run {

std::string traceLine(const simu8::Machine& m, uint32_t csr, uint16_t pc) {
    auto word = [&](uint16_t offset) {
        const uint32_t a = csr << 16 | offset;
        return static_cast<uint16_t>(m.chip.codeByte(a) | m.chip.codeByte(a + 1) << 8);
    };
    std::string words;
    auto addWord = [&](uint16_t w) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04X ", w);
        words += buf;
    };
    uint16_t at = pc;
    uint16_t prefix = 0;
    const uint16_t* prefixPtr = nullptr;
    uint16_t first = word(at);
    const u8::InstructionForm* f = u8::decode(first);
    if (f && f->isPrefix()) {
        prefix = first;
        prefixPtr = &prefix;
        addWord(prefix);
        // The cast wraps the offset at 64 KiB, so the segment stays the same.
        at = static_cast<uint16_t>(at + 2);
        first = word(at);
        f = u8::decode(first);
    }
    // Fallback text for a word that decodes to no form.
    char dw[16];
    std::snprintf(dw, sizeof dw, ".dw 0%04XH", first);
    std::string text = dw;
    uint16_t ws[2] = {first, word(static_cast<uint16_t>(at + 2))};
    addWord(first);
    if (f) {
        if (f->words == 2) addWord(ws[1]);
        text = u8::formatInstruction(*f, ws, csr << 16 | at, prefixPtr);
    }
    char head[16];
    std::snprintf(head, sizeof head, "%X:%04X  ", csr, pc);
    // Three words of five characters each fill 15 columns, so 16 keeps the instruction text
    // aligned.
    words.resize(16, ' ');
    return head + words + text;
}

}  // namespace kv::tools::u8run
