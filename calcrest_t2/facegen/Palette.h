// Colours and fonts of the face.
#pragma once

#include <QColor>
#include <QString>

#include "calcrest_t2/layout/KeyLayout.h"

namespace kv::calcrest::facegen {

struct KeyColours {
    QColor top, bottom;  // body gradient
    QColor label;
};

inline const QString kSans = QStringLiteral("DejaVu Sans");
inline const QString kCondensed = QStringLiteral("DejaVu Sans Condensed");

inline const QColor kBodyTop{0x34, 0x39, 0x42};
inline const QColor kBodyBottom{0x22, 0x26, 0x2c};
// Written out a second time, apart from kBorderColor in calcrest_t2/src/Colours.h. Change both
// together, or the window's border strips no longer continue the painted rim.
inline const QColor kRim{28, 31, 36};  // the library's border colour
inline const QColor kLcd{214, 227, 214};
inline const QColor kShiftLabel{0xf2, 0xb3, 0x3d};
inline const QColor kAlphaLabel{0xf0, 0x65, 0x7a};
inline const QColor kBrand{0xd0, 0xd5, 0xdc};
inline const QColor kModel{0x8f, 0xa8, 0xc8};

// The braces fill KeyColours in declaration order: top, bottom, label. Light bodies take a dark
// label: Num runs from f4f5f7 to d8dce2 under 1c2026 text.
inline KeyColours ColoursOf(calcrest::layout::Look look) {
    switch (look) {
        case calcrest::layout::Look::Ctl:
            return {{0x64, 0x6b, 0x78}, {0x4c, 0x52, 0x5d}, Qt::white};
        case calcrest::layout::Look::Fn:
            return {{0x44, 0x4a, 0x54}, {0x32, 0x37, 0x3f}, {0xf2, 0xf4, 0xf7}};
        case calcrest::layout::Look::Num:
            return {{0xf4, 0xf5, 0xf7}, {0xd8, 0xdc, 0xe2}, {0x1c, 0x20, 0x26}};
        case calcrest::layout::Look::Op:
            return {{0xcf, 0xd5, 0xde}, {0xb3, 0xbb, 0xc7}, {0x1c, 0x20, 0x26}};
        case calcrest::layout::Look::Alert:
            return {{0xf5, 0x93, 0x2e}, {0xd9, 0x68, 0x16}, Qt::white};
        case calcrest::layout::Look::Eq:
            return {{0x45, 0x8c, 0xe6}, {0x2a, 0x64, 0xb8}, Qt::white};
        case calcrest::layout::Look::Pad:
            return {{0x5a, 0x61, 0x6d}, {0x44, 0x4a, 0x55}, {0xe8, 0xeb, 0xf0}};
    }
    // With no default label in the switch, a compiler can warn when a new Look lacks a case. This
    // line answers values outside the enumerators, so the function still returns a colour set.
    return {Qt::gray, Qt::darkGray, Qt::white};
}

}  // namespace kv::calcrest::facegen
