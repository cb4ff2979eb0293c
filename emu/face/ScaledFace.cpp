/*
 * Stretches the skin into a picture of the window's content size and keeps it until different
 * arguments are asked for. At makes the picture on the caller's thread, Prepare on a worker
 * thread. SkinSize, At, Prepare and the destructor all join that worker first, so the members are
 * shared without a lock.
 */
#include "emu/face/ScaledFace.h"

#include <QPainter>
#include <utility>

#include "emu/face/KeySource.h"

namespace kv::emu::face {

ScaledFace::~ScaledFace() { WaitForMaker(); }

QSize ScaledFace::SkinSize() {
    WaitForMaker();
    if (!skinSizeKnown_) {
        skin_ = keys_.LoadSkinBitmap();
        skinSize_ = skin_.size();
        skinSizeKnown_ = true;
    }
    return skinSize_;
}

const QImage& ScaledFace::At(int width, int height, int topHeight, int split,
                             QImage::Format format) {
    WaitForMaker();
    const Size wanted{width, height, topHeight, split, format};
    if (wanted != size_) Make(wanted);
    return face_;
}

void ScaledFace::Prepare(int width, int height, int topHeight, int split, QImage::Format format) {
    // Assigning to a std::thread that is still joinable ends the program, so the join has to come
    // before the new thread is stored.
    WaitForMaker();
    const Size wanted{width, height, topHeight, split, format};
    if (wanted != size_) maker_ = std::thread([this, wanted] { Make(wanted); });
}

void ScaledFace::WaitForMaker() {
    if (maker_.joinable()) maker_.join();
}

void ScaledFace::Make(const Size& wanted) {
    // Recorded before anything can fail, so a null face is remembered too and the same arguments
    // do not load the skin again.
    size_ = wanted;
    face_ = {};
    if (skin_.isNull()) skin_ = keys_.LoadSkinBitmap();
    const QImage skin = std::exchange(skin_, {});
    skinSize_ = skin.size();
    skinSizeKnown_ = true;
    const int width = wanted.width;
    const int height = wanted.height;
    if (skin.isNull() || width <= 0 || height <= 0) return;
    face_ = QImage(width, height, wanted.format);
    if (face_.isNull()) return;
    face_.fill(Qt::transparent);
    // The two parts are stretched apart, as the face is split in the window.
    QPainter painter(&face_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // With height 600, split 200, topHeight 300 and a skin of 1000 rows, skin rows 300 to 999 land
    // on rows 200 to 599.
    painter.drawImage(QRect(0, wanted.split, width, height - wanted.split), skin,
                      QRect(0, wanted.topHeight, skin.width(), skin.height() - wanted.topHeight));
    painter.drawImage(QRect(0, 0, width, wanted.split), skin,
                      QRect(0, 0, skin.width(), wanted.topHeight));
}

}  // namespace kv::emu::face
