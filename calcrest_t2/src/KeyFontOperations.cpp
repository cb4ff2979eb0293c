#include <algorithm>
#include <string_view>

#include "calcrest_t2/layout/KeyLayout.h"
#include "calcrest_t2/src/Operations.h"

namespace kv::calcrest {

using namespace calcrest::layout;

namespace {

// The key-log window's face field holds 31 characters and a terminator.
constexpr int32_t kFaceFieldChars = 31;
constexpr std::string_view kFontName = kKeyFontName;
static_assert(kFontName.size() <= kFaceFieldChars);

// A glyph without a key of its own exports as a space, which has a text too.
constexpr std::string_view TextOfByte(uint8_t byte) {
    if (byte == ' ') return " ";
    for (const calcrest::layout::KeyInfo& key : kKeys) {
        if (static_cast<uint8_t>(key.glyph) == byte) return key.text;
    }
    return {};
}

// Copies up to min(size - 1, limit) characters and a terminator; returns the
// number copied.
template <typename Char>
int32_t CopyTerminated(std::string_view text, Char* buffer, int32_t size, int32_t limit) {
    const int32_t n = std::min({static_cast<int32_t>(text.size()), size - 1, limit});
    for (int32_t i = 0; i < n; ++i) buffer[i] = static_cast<Char>(static_cast<uint8_t>(text[i]));
    buffer[n] = 0;
    return n;
}

}  // namespace

// The code is a byte widened with its sign (0x80..0xFF arrive as
// 0xFF80..0xFFFF), so only its low byte counts. (null, 0) asks for the length.
int32_t GetKeyText(int16_t code, char16_t* buffer, int32_t size) {
    const std::string_view text = TextOfByte(static_cast<uint8_t>(code & 0xFF));
    if (!buffer || size <= 0) return static_cast<int32_t>(text.size());
    return CopyTerminated(text, buffer, size, static_cast<int32_t>(text.size()));
}

// A KeyId that is not in the table shows as a space.
char16_t GetKeyGlyph(int32_t id0, int32_t id1) {
    const calcrest::layout::KeyInfo* key = calcrest::layout::FindById(id0, id1);
    return key ? static_cast<char16_t>(static_cast<uint8_t>(key->glyph)) : u' ';
}

int32_t GetKeyFontName(char16_t* buffer, int32_t size) {
    if (!buffer || size <= 0) return static_cast<int32_t>(kFontName.size());
    return CopyTerminated(kFontName, buffer, size, kFaceFieldChars);
}

// The name is ASCII, the same in every code page.
void GetKeyFontNameAnsi(char* buffer, int32_t size) {
    if (!buffer || size <= 0) return;
    CopyTerminated(kFontName, buffer, size, kFaceFieldChars);
}

}  // namespace kv::calcrest
