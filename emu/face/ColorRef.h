#pragma once

#include <QColor>

#include "calcrest_t2/include/CALCREST_T2.h"

namespace kv::emu::face {

// A companion-library colour (0x00BBGGRR) as Qt's colour.
inline QColor ColorFromColorRef(COLORREF c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace kv::emu::face
