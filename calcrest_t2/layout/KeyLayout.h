// The key-layout table in C++: face geometry, keys and PC keys, generated from
// keys.tsv. Shared by the library and the face generator.
#pragma once

#include <cstdint>
#include <string_view>

#include "calcrest_t2/include/CalcrestVirtualKeys.h"

namespace kv::calcrest::layout {

struct Rect {
    int32_t x, y, width, height;
};

// Colour scheme of a key on the face.
enum class Look { Ctl, Fn, Num, Op, Alert, Eq, Pad };

struct FaceGeometry {
    int32_t width, height, topHeight;
    Rect lcd;    // the 192 x 63 dot matrix at two pixels per dot
    Rect strip;  // the indicator strip
    Rect glass;  // LCD glass around strip and matrix
    Rect bezel;  // dark frame around the glass
    Rect pad;    // the cursor pad that holds the four cursor keys
};

struct KeyInfo {
    const char* name;
    int32_t row, col;  // key matrix
    Rect rect;         // on the face
    Look look;
    const char* main;  // UTF-8 labels; empty when the key has none
    const char* shift;
    const char* alpha;
    char glyph;        // in the key font
    const char* text;  // plain text of the key in a key-log export
};

// One PC key: a character (virtualKey 0) or a virtual key (character 0).
struct PcKey {
    int32_t character;
    int32_t virtualKey;
    int32_t keyIndex;
};

#include "KeyTable.inc"

inline constexpr int32_t kKeyCount = static_cast<int32_t>(sizeof kKeys / sizeof kKeys[0]);

// The key's identity: one bit of column in id0, one bit of row in id1.
constexpr int32_t Id0(const KeyInfo& key) { return 1 << key.col; }
constexpr int32_t Id1(const KeyInfo& key) { return 1 << key.row; }

// Index of the named key in the table, -1 when it has none.
constexpr int32_t IndexOf(std::string_view name) {
    for (int32_t i = 0; i < kKeyCount; ++i) {
        if (name == kKeys[i].name) return i;
    }
    return -1;
}

constexpr const KeyInfo* FindById(int32_t id0, int32_t id1) {
    for (const KeyInfo& key : kKeys) {
        if (Id0(key) == id0 && Id1(key) == id1) return &key;
    }
    return nullptr;
}

}  // namespace kv::calcrest::layout
