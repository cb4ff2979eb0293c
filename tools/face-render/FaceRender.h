// Pictures of the face for people to look at: the skin, optionally with the
// key rectangles outlined and one key drawn pressed as the host draws it.
#pragma once

#include <QImage>
#include <string>

namespace kv::tools::face_render {

struct Options {
    bool outlineKeys = false;  // every key's rectangle in thin cyan
    std::string pressedKey;    // name of a key to show pressed (e.g. "D5")
};

// The face from the loaded companion library; a null image when it gives none
// or the pressed key has no such name.
QImage RenderFace(const Options& options);

}  // namespace kv::tools::face_render
