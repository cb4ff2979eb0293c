#pragma once

#include <QImage>
#include <QRgb>

namespace kv::display {

// Copies `source` into `target` with its top left at (x, y), clipped to the
// target, converted to the target's format (palette and one-bit targets get
// the nearest colour of their own colour table).
void BlitImage(QImage& target, int x, int y, const QImage& source);

// A smooth (filtered) stretch of source to width x height; a null image
// when either is not positive.
QImage StretchSmooth(const QImage& source, int width, int height);

// Fills the rectangle, clipped, of a 32-bit target with `colour`.
void FillRect32(QImage& target, int x, int y, int width, int height, QRgb colour);

}  // namespace kv::display
