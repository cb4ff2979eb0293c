// Paints the whole face: body, brand, display window and keys.
#pragma once

#include <QImage>

namespace calcrest::facegen {

QImage PaintFace();

}  // namespace calcrest::facegen
