/*
 * Keeps the pictures a view draws from, building each on first use. Slices and the background are
 * both derived from the loaded pictures, which stay for the life of the object. The slices are
 * dropped together when the scale, format or colour table changes, and the background is replaced
 * when it no longer suits the target, so a returned reference to either should not be held across
 * a later call for another target.
 */
#include "emu/display/LcdPictures.h"

#include "emu/display/DisplayPictures.h"
#include "emu/display/ImageOps.h"
#include "emu/lcd/IndicatorTable.h"

namespace kv::emu::display {
namespace {

// Picture 135 in the pixel format of a target of that colour depth; null
// below 8 bits per pixel.
QImage BackgroundFor(const QImage& picture, const QImage& target) {
    const int depth = target.depth();
    if (depth >= 32) return picture.convertToFormat(QImage::Format_RGB32);
    if (depth == 24) return picture.convertToFormat(QImage::Format_RGB888);
    if (depth == 16) return picture.convertToFormat(target.format());
    if (depth == 8) {
        if (target.format() == QImage::Format_Indexed8 && !target.colorTable().isEmpty()) {
            return picture.convertToFormat(QImage::Format_Indexed8, target.colorTable());
        }
        return picture.convertToFormat(target.format());
    }
    return {};
}

bool SameFormat(const QImage& a, const QImage& b) {
    return a.format() == b.format() && a.colorTable() == b.colorTable();
}

}  // namespace

const QImage& LcdPictures::Picture(uint16_t id) {
    auto found = pictures_.find(id);
    // An unknown id is stored as a null image, so it is looked up only once. Adding entries to a
    // std::map leaves references to earlier ones valid.
    if (found == pictures_.end()) found = pictures_.emplace(id, LoadDisplayPicture(id)).first;
    return found->second;
}

const QImage& LcdPictures::Background(const QImage& target) {
    // Both made in the target's format; the 32-bit one stays RGB32 even for
    // a premultiplied target, as it always has.
    const bool fits = !background_.isNull() && background_.depth() == target.depth() &&
                      (target.depth() >= 24 || SameFormat(background_, target));
    if (!fits) background_ = BackgroundFor(Picture(emu::lcd::kIdbLcdColour), target);
    return background_;
}

const QImage& LcdPictures::Slice(uint16_t id, int sourceX, int sourceWidth, int width, int height,
                                 double scaleX, double scaleY, const QImage& target) {
    const SliceTarget now{scaleX, scaleY, target.format(), target.colorTable()};
    // The first call lands here too, since sliceTarget_ starts with an invalid format.
    if (!(now == sliceTarget_)) {
        slices_.clear();
        sliceTarget_ = now;
    }
    const SliceKey key{id, sourceX, sourceWidth, width, height};
    auto found = slices_.find(key);
    if (found == slices_.end()) {
        const QImage& picture = Picture(id);
        const QImage cut = picture.copy(sourceX, 0, sourceWidth, picture.height());
        // A slice whose width or height truncated to 0 is kept as a null image, which BlitImage
        // skips.
        found =
            slices_.emplace(key, ConvertForTarget(StretchSmooth(cut, width, height), target)).first;
    }
    return found->second;
}

}  // namespace kv::emu::display
