// One parsed source line of an assembly, after includes and macros.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "u8/InstructionTable.h"
#include "u8/src/Expression.h"
#include "u8/src/Registers.h"
#include "u8/src/SymbolTable.h"

namespace kv::u8::as {

enum class OperandType : uint8_t {
    Register,     // R0, ER2, SP, EA, PC ...
    Immediate,    // #expr
    MemIndirect,  // [ERm]
    MemDisp,      // expr[ERm], expr[BP], expr[FP]
    MemEa,        // [EA]
    MemEaInc,     // [EA+]
    Expression,   // a bare expression: address, branch target, Dadr
    Bit,          // Rn.b or expr.b
};

enum class PrefixType : uint8_t { None, Imm, Reg, Dsr };

struct Operand {
    OperandType type = OperandType::Expression;
    RegisterName reg{RegisterClass::R};  // the register, base register, or register of a bit
    bool bitOnRegister = false;
    Expr expr;  // immediate, displacement, address or bit target
    Expr bit;   // bit number
    // What stood before a top-level ':' — a data-segment prefix on a memory
    // operand, or the segment of a code address.
    PrefixType prefix = PrefixType::None;
    Expr prefixExpr;
    int prefixReg = 0;
};

enum class StatementKind : uint8_t { None, Instruction, Data, Org, Align, Space, Equ, Incbin };

struct DataItem {
    Expr expr;
    std::string bytes;  // a string literal
    bool isString = false;
};

struct Statement {
    Location loc;          // the line the user wrote (outermost macro invocation)
    Location inner;        // the line itself, inside a macro body
    uint32_t context = 0;  // index of the macro name (0: not in a macro)
    std::string text;      // the line as assembled, for the listing
    StatementKind kind = StatementKind::None;
    std::vector<uint32_t> labels;

    // Instruction: viable forms, the one-word Disp6 form first when there is a choice.
    std::vector<const InstructionForm*> forms;
    std::vector<Operand> operands;
    bool longLocked = false;  // once the long form was needed, it stays (layout converges)

    // Data (.db/.dw/.ascii/.asciz), with `width` 1 or 2.
    uint8_t width = 1;
    std::vector<DataItem> items;

    // .org / .align / .ds / .equ arguments; `symbol` for .equ.
    Expr arg, arg2;
    uint32_t symbol = 0;
    std::vector<uint8_t> blob;  // .incbin

    // Layout, recomputed on each pass.
    uint32_t address = 0;
    uint32_t size = 0;
};

}  // namespace kv::u8::as
