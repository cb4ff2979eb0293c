// The colours that the host asks of the library (COLORREF, 0x00BBGGRR).
#pragma once

#include "calcrest_t2/include/CALCREST_T2.h"

namespace kv::calcrest {

constexpr COLORREF Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// Ring around a pressed key: a warm orange that stands out on dark and light keys.
inline constexpr COLORREF kPressColor = Rgb(255, 140, 26);
// The main window's border strips continue the face's outer rim.
inline constexpr COLORREF kBorderColor = Rgb(28, 31, 36);

}  // namespace kv::calcrest
