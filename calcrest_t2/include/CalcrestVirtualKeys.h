// Virtual-key codes as TranslatePcKey takes them: the PC keyboard's key
// numbers of the Windows convention. Only the keys that the front end
// translates are named.
#pragma once

#include <cstdint>

namespace kv::calcrest::vk {

inline constexpr int32_t Back = 0x08;
inline constexpr int32_t Tab = 0x09;
inline constexpr int32_t Return = 0x0D;
inline constexpr int32_t Shift = 0x10;
inline constexpr int32_t Control = 0x11;
inline constexpr int32_t Menu = 0x12;  // Alt
inline constexpr int32_t Pause = 0x13;
inline constexpr int32_t Escape = 0x1B;
inline constexpr int32_t Space = 0x20;
inline constexpr int32_t PageUp = 0x21;
inline constexpr int32_t PageDown = 0x22;
inline constexpr int32_t End = 0x23;
inline constexpr int32_t Home = 0x24;
inline constexpr int32_t Left = 0x25;
inline constexpr int32_t Up = 0x26;
inline constexpr int32_t Right = 0x27;
inline constexpr int32_t Down = 0x28;
inline constexpr int32_t Insert = 0x2D;
inline constexpr int32_t Delete = 0x2E;
inline constexpr int32_t Digit0 = 0x30;   // '0'..'9' follow in order
inline constexpr int32_t LetterA = 0x41;  // 'A'..'Z' follow in order
inline constexpr int32_t Numpad0 = 0x60;  // numpad 0..9 follow in order
inline constexpr int32_t Multiply = 0x6A;
inline constexpr int32_t Add = 0x6B;
inline constexpr int32_t Subtract = 0x6D;
inline constexpr int32_t Decimal = 0x6E;
inline constexpr int32_t Divide = 0x6F;
inline constexpr int32_t F1 = 0x70;  // F1..F12 follow in order
inline constexpr int32_t F2 = 0x71;
inline constexpr int32_t F3 = 0x72;
inline constexpr int32_t F12 = 0x7B;

// Key-downs of these keys come with a character as well, so a map that
// took both would deliver such a key twice.
constexpr bool TypesCharacter(int32_t code) {
    return code == Back || code == Tab || code == Return || code == Escape || code == Space ||
           (code >= Digit0 && code <= Digit0 + 9) || (code >= LetterA && code <= LetterA + 25) ||
           (code >= Numpad0 && code <= Divide) || (code >= 0xBA && code <= 0xE2);
}

}  // namespace kv::calcrest::vk
