// Paints one key of the face: its cap, its label and the labels above it.
#pragma once

#include <QPainter>

#include "calcrest_t2/layout/KeyLayout.h"

namespace kv::calcrest::facegen {

void PaintKey(QPainter& p, const calcrest::layout::KeyInfo& key);

// The round cursor pad under the four cursor keys.
void PaintCursorPad(QPainter& p, const calcrest::layout::Rect& pad);

}  // namespace kv::calcrest::facegen
