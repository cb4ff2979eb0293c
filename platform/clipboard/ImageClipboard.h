#pragma once

class QImage;

namespace kv::platform::clipboard {

// Replaces everything on the system clipboard with `image`. False, with the
// clipboard unchanged, when there is no clipboard to reach (no GUI
// application) or the image is empty.
bool PutImage(const QImage& image);

}  // namespace kv::platform::clipboard
