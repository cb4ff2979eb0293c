// Picks the instruction form for a parsed statement and encodes it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "u8/src/Statement.h"

namespace kv::u8::as {

bool isMnemonic(std::string_view upperName);

// The forms whose operand syntax fits, the one-word Disp6 form first when
// both it and Disp16 fit. Empty, with `error` set, when none does.
std::vector<const InstructionForm*> selectForms(std::string_view upperMnemonic,
                                                const std::vector<Operand>& operands,
                                                std::string& error);

// The form to use with the symbol values known now (Disp6 or Disp16).
const InstructionForm* chooseForm(const Statement& st, const SymbolTable& symbols);

// Bytes taken by the statement with form `f`, prefix word included.
uint32_t encodedSize(const InstructionForm& f, const std::vector<Operand>& operands);

struct Encoded {
    std::array<uint16_t, 3> words{};
    int count = 0;
};

// Encodes the statement at `address` (a full 20-bit code address). On failure
// `error` says which value does not fit and why.
bool encode(const Statement& st, const InstructionForm& f, const SymbolTable& symbols,
            uint32_t address, Encoded& out, std::string& error);

}  // namespace kv::u8::as
