// A Qt key press as the PC keyboard reports it to the companion library's
// TranslatePcKey: first the key-down with its virtual-key code (0, vk), then
// every character the press types (character, 0).
#pragma once

#include <QKeyEvent>
#include <cstdint>
#include <vector>

namespace kv::platform::pckeys {

struct PcKeyInput {
    int32_t character;   // UTF-16 unit, 0 for a key-down
    int32_t virtualKey;  // 0 for a character
};

// The virtual-key code of a Qt key; 0 for a key without one. Digits and the
// arithmetic keys of the keypad (KeypadModifier) have codes of their own.
int32_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

// Inputs of one key press, in the order they are to be offered. Characters
// follow the PC convention: control characters are typed too (Enter "\r",
// Backspace "\b", Escape, Tab, Ctrl+letter), but Delete types none.
std::vector<PcKeyInput> PcKeyInputs(const QKeyEvent& event);

}  // namespace kv::platform::pckeys
