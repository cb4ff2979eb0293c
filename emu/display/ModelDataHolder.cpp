/*
 * Passes a view's strip, indicator, origin and capture size requests on to model data stored
 * inside the holder itself, testing the pointer before each call.
 */
#include "emu/display/ModelDataHolder.h"

namespace kv::emu::display {

ModelDataHolder::ModelDataHolder(int modelType, DisplayManager* view)
    : modelType_(modelType), model_(nullptr) {
    qd597_.Owner = view;
    // The pointer leads into this same object, which is why copying is deleted: a copied pointer
    // would still refer to the source's member.
    if (modelType_ == 0) model_ = &qd597_;
}

int ModelDataHolder::GetStripHeight(int zoom, bool captureStrip) {
    return model_ != nullptr ? model_->GetStripHeight(zoom, captureStrip) : 0;
}

void ModelDataHolder::DrawIndicators(const uint8_t* vram, bool capture, int zoom, bool compact) {
    if (model_ != nullptr) model_->DrawIndicators(vram, capture, zoom, compact);
}

int ModelDataHolder::GetLcdOrigin(int base, bool isX, int extra, int mode) {
    return model_ != nullptr ? model_->GetLcdOrigin(base, isX, extra, mode) : 0;
}

void ModelDataHolder::GetCaptureSize(int zoom, int stripHeight, int* width, int* height) {
    if (model_ != nullptr) model_->GetCaptureSize(zoom, stripHeight, width, height);
}

}  // namespace kv::emu::display
