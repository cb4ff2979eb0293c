// Turns the text of one operand into an Operand.
#pragma once

#include <string>
#include <string_view>

#include "u8/src/Statement.h"

namespace kv::u8::as {

// `bitSyntax` selects the Rn.b / expr.b reading (SB, RB, TB). On failure
// `error` says what is wrong.
Operand parseOperand(std::string_view text, bool bitSyntax, SymbolTable& symbols,
                     std::string_view scope, std::string& error);

}  // namespace kv::u8::as
