// Paints the whole face: body, brand, display window and keys.
#pragma once

#include <QImage>

namespace kv::calcrest::facegen {

QImage PaintFace();

}  // namespace kv::calcrest::facegen
