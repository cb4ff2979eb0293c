// U8 disassembler. Its text is assembler syntax: assembling what it prints
// gives back the same bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "u8/InstructionTable.h"

namespace kv::u8 {

// Text of one instruction, e.g. "L ER0, -2[FP]". `words` are the instruction's
// own words (first word, then the second word if any) and `address` is the
// full 20-bit address of the first one. When `prefix` is not null it is a
// data-segment prefix word that stands before the instruction; it is shown on
// the memory operand ("L R0, 1:[ER2]").
std::string formatInstruction(const InstructionForm& f, const uint16_t* words, uint32_t address,
                              const uint16_t* prefix = nullptr);

struct DisassemblyLine {
    uint32_t address = 0;
    std::vector<uint8_t> bytes;  // the bytes this line covers
    std::string text;            // instruction or .dw/.db directive, no comment
};

// Disassembles `bytes`, the first of which sits at `baseAddress`. Undefined
// words, a prefix with nothing it can apply to and a cut-off two-word
// instruction come out as .dw; a lone trailing or misaligned byte as .db.
std::vector<DisassemblyLine> disassemble(std::span<const uint8_t> bytes, uint32_t baseAddress);

// One line per item, "<text> ; AAAAA  WWWW WWWW", after a leading .org line.
std::string renderDisassembly(const std::vector<DisassemblyLine>& lines);

// The comment part used by the renderers: "AAAAA  WWWW WWWW" (bytes shown as
// little-endian words; a lone byte as two hex digits).
std::string addressAndWords(uint32_t address, std::span<const uint8_t> bytes);

}  // namespace kv::u8
