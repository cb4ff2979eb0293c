#pragma once

#include <QImage>
#include <QRgb>

#include "platform/resample/Resample.h"

namespace kv::emu::display {

using platform::resample::Resampling;

// Copies `source` into `target` with its top left at (x, y), clipped to the
// target, converted to the target's format (palette and one-bit targets get
// the nearest colour of their own colour table). Returns the rectangle of
// the target that was written, empty when none was.
QRect BlitImage(QImage& target, int x, int y, const QImage& source);
// The same for the rectangle `part` of source, whose top left goes to (x, y).
QRect BlitImagePart(QImage& target, int x, int y, const QImage& source, const QRect& part);

// source in the pixel format and colour table of target, as BlitImage
// converts it; the image itself when it has them already.
QImage ConvertForTarget(const QImage& source, const QImage& target);

// A smooth (filtered) stretch of source to width x height; a null image
// when either is not positive.
QImage StretchSmooth(const QImage& source, int width, int height);

// Resizes source to width x height and puts it at (x, y) of target, clipped
// and converted as BlitImage does; straight into the target's pixels when
// the target has the source's format and holds the whole rectangle. A 32-bit
// or 24-bit source is resized as it is, any other as RGB32. Returns the
// rectangle of the target written; empty when the resampler is missing.
QRect ResizeInto(QImage& target, int x, int y, int width, int height, const QImage& source,
                 platform::resample::Resampling resampling);

// Fills the rectangle, clipped, of a 32-bit target with `colour`.
void FillRect32(QImage& target, int x, int y, int width, int height, QRgb colour);

}  // namespace kv::emu::display
