#pragma once

#include <QByteArrayView>

namespace kv::update {

// The update server's answer: the body's bytes read as little-endian UTF-16
// up to the first zero character (at most kAnswerBufferSize bytes), then the
// decimal number at its start the way strtol reads one: leading white space,
// an optional sign, digits up to the first other character, saturated at
// the limits of a 32-bit integer. An empty text gives -1, a text without
// digits 0. So the single byte "1" (paired with the buffer's zero) is 1,
// while "1\r\n" is 0: its first character is 0x0D31.
inline constexpr int kAnswerBufferSize = 2048;

int ParseAnswer(QByteArrayView body);

}  // namespace kv::update
