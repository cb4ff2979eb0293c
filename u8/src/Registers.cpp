/*
 * Matches a name against BP and FP, then a list of fixed names, then families made of a prefix and
 * a number. The families are gathered at compile time from the operand table, so the two cannot
 * drift apart. The first family whose prefix fits decides the outcome.
 */
#include "u8/src/Registers.h"

#include <algorithm>
#include <array>

#include "u8/src/Text.h"

namespace kv::u8::as {

namespace {
// Usable numbers in a family are the multiples of `step`.
struct Family {
    std::string_view prefix;
    RegisterClass cls;
    int step;
};
// The numbered register families, as the operand table names them, longer
// prefixes first so that "CER" is not read as "C" + "ER".
constexpr std::array<Family, 8> kFamilies = [] {
    // Several operand kinds may share a class, and the first one supplies its entry. A ninth class
    // would make at() throw, which stops the build.
    std::array<Family, 8> families{};
    size_t count = 0;
    for (const OperandKindInfo& d : kOperandKinds) {
        if (d.syntax != OperandSyntax::Register) continue;
        bool known = false;
        for (size_t i = 0; i < count; ++i) known = known || families[i].cls == d.registers;
        if (!known) families.at(count++) = {d.name, d.registers, d.step};
    }
    std::sort(families.begin(), families.end(),
              [](const Family& a, const Family& b) { return a.prefix.size() > b.prefix.size(); });
    return families;
}();
// An unfilled entry would have an empty prefix and sort to the back, so this also checks that all
// eight were found.
static_assert(kFamilies.back().prefix == "R" && kFamilies.front().prefix.size() == 3);
struct Fixed {
    std::string_view name;
    RegisterClass cls;
};
constexpr std::array<Fixed, 9> kFixed{{
    {"SP", RegisterClass::Sp},
    {"PSW", RegisterClass::Psw},
    {"EPSW", RegisterClass::Epsw},
    {"ELR", RegisterClass::Elr},
    {"ECSR", RegisterClass::Ecsr},
    {"LR", RegisterClass::Lr},
    {"EA", RegisterClass::Ea},
    {"PC", RegisterClass::Pc},
    {"DSR", RegisterClass::Dsr},
}};
}  // namespace

std::optional<RegisterName> parseRegister(std::string_view name) {
    // The bounds fit the shortest names, such as R0, and the longest, such as CER14.
    if (name.size() < 2 || name.size() > 5) return std::nullopt;
    if (equalsNoCase(name, "BP")) return RegisterName{RegisterClass::ER, 12, true, false};
    if (equalsNoCase(name, "FP")) return RegisterName{RegisterClass::ER, 14, true, false};
    for (const auto& f : kFixed)
        if (equalsNoCase(name, f.name)) return RegisterName{f.cls, 0, false, false};
    for (const auto& f : kFamilies) {
        if (name.size() <= f.prefix.size() ||
            !equalsNoCase(name.substr(0, f.prefix.size()), f.prefix))
            continue;
        const std::string_view digits = name.substr(f.prefix.size());
        // One spelling for each number: R1 is a register, R01 is not.
        if (digits.size() > 2 || (digits.size() == 2 && digits[0] == '0')) return std::nullopt;
        int n = 0;
        for (char c : digits) {
            // Any other character makes it an ordinary name, such as R_count.
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (n > 15) return std::nullopt;
        // With a step of 2, ER3 leaves 3 % 2 = 1 and is marked, while ER4 leaves 0.
        return RegisterName{f.cls, n, false, n % f.step != 0};
    }
    return std::nullopt;
}

}  // namespace kv::u8::as
