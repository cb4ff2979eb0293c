// Register names as the assembler reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "u8/OperandKinds.h"

namespace kv::u8::as {

struct RegisterName {
    RegisterClass cls;
    int number = 0;             // register number for R..CQR
    bool bpFpSpelling = false;  // written as BP or FP
    bool badParity = false;     // e.g. ER3, XR2: a register name with an unusable number
};

// Recognises a register name (case-insensitive). Names such as ER3 come back
// with badParity set so the caller can say what is wrong.
std::optional<RegisterName> parseRegister(std::string_view name);

}  // namespace kv::u8::as
