/*
 * Checks how TranslatePcKey turns a typed character or a virtual key code into the id pair of a
 * calculator key. A table gives the expected key for chosen inputs, and two sweeps over the codes
 * 1 to 255 check rules that must hold for the whole mapping. Expected ids are looked up by key
 * name in the layout table, so the tests hold no ids of their own. The fixture loads the library
 * before each test, which the translation relies on.
 */
#include <set>
#include <string>
#include <utility>

#include "calcrest_t2/include/CalcrestVirtualKeys.h"
#include "calcrest_t2/layout/KeyLayout.h"
#include "tests/calcrest_t2/LoadedCompanion.h"

namespace kv::calcrest {

namespace {

namespace vk = calcrest::vk;
using PcKeyMap = LoadedCompanion;

// At least one of character and virtualKey is 0 in each row, as an input carries one or the other.
// The last row of the table has both at 0 and must give no key.
struct PcCase {
    int32_t character;
    int32_t virtualKey;
    const char* key;  // nullptr: no calculator key
};

const PcCase kCases[] = {
    {'0', 0, "D0"},
    {'5', 0, "D5"},
    {'9', 0, "D9"},
    {'.', 0, "DOT"},
    {',', 0, "DOT"},
    {'+', 0, "ADD"},
    {'-', 0, "SUB"},
    {'*', 0, "MUL"},
    {'/', 0, "DIV"},
    {'=', 0, "EQ"},
    {'\r', 0, "EQ"},
    {'(', 0, "LPAR"},
    {')', 0, "RPAR"},
    {'^', 0, "POW"},
    {'\b', 0, "DEL"},
    {0x1B, 0, "AC"},
    {0, calcrest::vk::Delete, "AC"},
    {0, calcrest::vk::Up, "UP"},
    {0, calcrest::vk::Down, "DOWN"},
    {0, calcrest::vk::Left, "LEFT"},
    {0, calcrest::vk::Right, "RIGHT"},
    {'s', 0, "SIN"},
    {'c', 0, "COS"},
    {'t', 0, "TAN"},
    {'l', 0, "LOG"},
    {'n', 0, "LN"},
    {'e', 0, "EXP"},
    {'a', 0, "ANS"},
    {0, calcrest::vk::F1, "SHIFT"},
    {0, calcrest::vk::F2, "ALPHA"},
    {0, calcrest::vk::F3, "MODE"},
    // Keys that type nothing the calculator knows, and Ctrl+C's parts.
    {'#', 0, nullptr},
    {0x03, 0, nullptr},
    {0, 'C', nullptr},
    {0, calcrest::vk::Shift, nullptr},
    {0, 0, nullptr},
};

// Returns the ids as a pair because a pair can be compared as one value and ordered, which the set
// of reached keys needs.
std::pair<int32_t, int32_t> IdOf(const char* name) {
    const int32_t index = calcrest::layout::IndexOf(name);
    EXPECT_GE(index, 0) << name;
    return {calcrest::layout::Id0(calcrest::layout::kKeys[index]),
            calcrest::layout::Id1(calcrest::layout::kKeys[index])};
}

TEST_F(PcKeyMap, TranslatesTheKeysAKeyboardUserReachesFor) {
    for (const PcCase& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << "character " << c.character << ", virtual key " << c.virtualKey);
        // The -7 is a marker: if it is still there after the call, the call did not write to id0.
        KeyId out{-7, -7};
        const bool mapped = kv::emu::companion::TranslatePcKey(c.character, c.virtualKey, out);
        if (!c.key) {
            EXPECT_FALSE(mapped);
            EXPECT_EQ(out.id0, -7);  // nothing written on 0
            continue;
        }
        // An unmapped key ends the whole test, so the rows after it are not tried.
        ASSERT_TRUE(mapped);
        EXPECT_EQ(std::make_pair(out.id0, out.id1), IdOf(c.key));
    }
}

// A key-down that also types a character reaches the calculator through its
// character only; mapping both would press the key twice.
TEST_F(PcKeyMap, NoKeyArrivesBothAsKeyDownAndAsCharacter) {
    // Starts at 1 because code 0 would make both arguments 0, which is the table's empty input.
    for (int32_t code = 1; code < 256; ++code) {
        KeyId out{};
        if (calcrest::vk::TypesCharacter(code)) {
            EXPECT_FALSE(kv::emu::companion::TranslatePcKey(0, code, out)) << code;
        }
    }
}

TEST_F(PcKeyMap, EveryKeyOfTheFaceCanBeTyped) {
    std::set<std::pair<int32_t, int32_t>> reached;
    for (int32_t code = 1; code < 256; ++code) {
        KeyId out{};
        // Each code is tried both as a character and as a virtual key. Several inputs may reach
        // one key, as '.' and ',' both give DOT; the set keeps it once.
        if (kv::emu::companion::TranslatePcKey(code, 0, out)) reached.insert({out.id0, out.id1});
        if (kv::emu::companion::TranslatePcKey(0, code, out)) reached.insert({out.id0, out.id1});
    }
    // The count in a set is 0 or 1, so this asks whether a key was reached, not how often.
    for (const auto& key : calcrest::layout::kKeys)
        EXPECT_EQ(reached.count(IdOf(key.name)), 1u) << key.name;
}

}  // namespace

}  // namespace kv::calcrest
