#pragma once

#include <QImage>
#include <cstdint>

namespace kv::emu::display {

// A new image of display picture `id` (see DisplayPictureId): RGB888 for
// the colour pictures, Mono with the colour table black, white for the
// one-bit picture. An unknown number gives a null image. Nothing is cached:
// every call makes its own copy.
QImage LoadDisplayPicture(uint16_t id);

// The height of display picture `id` without making the image; 0 for an
// unknown number.
int DisplayPictureHeight(uint16_t id);

}  // namespace kv::emu::display
