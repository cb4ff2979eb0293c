#include "emu/face/ScaledFace.h"

#include <QPainter>
#include <utility>

#include "emu/face/KeySource.h"

namespace kv::emu::face {

QSize ScaledFace::SkinSize() {
    if (!skinSizeKnown_) {
        skin_ = keys_.LoadSkinBitmap();
        skinSize_ = skin_.size();
        skinSizeKnown_ = true;
    }
    return skinSize_;
}

const QImage& ScaledFace::At(int width, int height, int topHeight, int split,
                             QImage::Format format) {
    const Size wanted{width, height, topHeight, split, format};
    if (wanted == size_) return face_;
    size_ = wanted;
    face_ = {};
    if (skin_.isNull()) skin_ = keys_.LoadSkinBitmap();
    const QImage skin = std::exchange(skin_, {});
    skinSize_ = skin.size();
    skinSizeKnown_ = true;
    if (skin.isNull() || width <= 0 || height <= 0) return face_;
    face_ = QImage(width, height, format);
    if (face_.isNull()) return face_;
    face_.fill(Qt::transparent);
    // The two parts are stretched apart, as the face is split in the window.
    QPainter painter(&face_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRect(0, split, width, height - split), skin,
                      QRect(0, topHeight, skin.width(), skin.height() - topHeight));
    painter.drawImage(QRect(0, 0, width, split), skin, QRect(0, 0, skin.width(), topHeight));
    return face_;
}

}  // namespace kv::emu::face
