#pragma once

#include <QColor>
#include <QImage>

namespace kv::res::display {

// Draws the lit indicator strip for an edge-table selector (2, 3 or 4): the
// 20 symbols in `ink` on `paper`, each inside its own slice with a margin,
// so no slice boundary cuts a symbol. Needs a QGuiApplication (fonts).
QImage DrawLitStrip(int selector, int height, QColor ink, QColor paper);

}  // namespace kv::res::display
