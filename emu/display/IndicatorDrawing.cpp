// The indicator strip: one slice of a strip picture per indicator, lit or
// unlit, scaled into the view on the screen or copied into a capture.
#include "emu/display/DisplayManager.h"
#include "emu/display/DisplayPictures.h"
#include "emu/display/ImageOps.h"
#include "emu/display/ModelDataHolder.h"
#include "emu/display/ViewWindow.h"

namespace kv::emu::display {

void DisplayManager::DrawViewIndicators(const uint8_t* vram, bool capture) {
    ModelDataHolder model(ModelType, this);
    if (capture) {
        if (CaptureZoom < 1 || CaptureZoom > 3) CaptureZoom = 1;
        model.DrawIndicators(vram, true, CaptureZoom, Compact);
    } else {
        model.DrawIndicators(vram, false, 0, Compact);
    }
}

void DisplayManager::DrawIndicatorSlice(uint16_t bitmapId, int sourceX, int sourceWidth,
                                        bool capture) {
    if (capture) {
        BlitIndicatorSlice(bitmapId, sourceX, sourceWidth);
    } else {
        StretchIndicatorSlice(bitmapId, sourceX, sourceWidth);
    }
}

void DisplayManager::StretchIndicatorSlice(uint16_t bitmapId, int sourceX, int sourceWidth) {
    const int pictureHeight = DisplayPictureHeight(bitmapId);
    if (pictureHeight <= 0) return;
    StripHeight = pictureHeight;
    QImage* target = TargetDc;
    const bool ownerTarget = target == nullptr && OwnerWindow != nullptr;
    if (ownerTarget) target = OwnerWindow->ClientImage();
    if (target == nullptr || target->isNull()) return;

    // The screen strips have three dots' worth of columns per dot; the
    // main window shows two pixels per dot. 0.6666666666666666 is multiplied
    // in as it stands (not x 2 / 3) so the slice edges truncate as intended.
    const double sx = Compact ? ScaleX / 3.0 : ScaleX * 0.6666666666666666;
    const double sy = Compact ? ScaleY / 3.0 : ScaleY * 0.6666666666666666;
    const int dx = static_cast<int>(sx * sourceX);
    const int dw = static_cast<int>(sx * sourceWidth);
    const int dh = static_cast<int>(sy * StripHeight);
    const int xs = GetScaledIndicatorOrigin(true);
    const int ys = GetScaledIndicatorOrigin(false);
    // Each slice is stretched on its own, once per scale.
    const QImage& slice =
        pictures_.Slice(bitmapId, sourceX, sourceWidth, dw, dh, ScaleX, ScaleY, *target);
    drawnRect_ |= BlitImage(*target, xs + dx, ys, slice);
    if (ownerTarget) OwnerWindow->ClientImageChanged();
}

void DisplayManager::BlitIndicatorSlice(uint16_t bitmapId, int sourceX, int sourceWidth) {
    if (CaptureDc == nullptr) return;
    const QImage& picture = pictures_.Picture(bitmapId);
    if (picture.isNull()) return;
    BlitImage(*CaptureDc, CaptureZoom + sourceX, CaptureZoom,
              picture.copy(sourceX, 0, sourceWidth, picture.height()));
}

}  // namespace kv::emu::display
