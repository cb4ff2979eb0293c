#pragma once

#include "emu/display/Qd597Data.h"

namespace kv::emu::display {

// The model data of one view for one use: built on the caller's stack from
// the view's ModelType (0: this calculator's Qd597Data; anything else: no
// model data, queries answer 0 and nothing is drawn), used and dropped.
class ModelDataHolder {
  public:
    ModelDataHolder(int modelType, DisplayManager* view);
    ModelDataHolder(const ModelDataHolder&) = delete;
    ModelDataHolder& operator=(const ModelDataHolder&) = delete;

    int GetStripHeight(int zoom, bool captureStrip);
    void DrawIndicators(const uint8_t* vram, bool capture, int zoom, bool compact);
    int GetLcdOrigin(int base, bool isX, int extra, int mode);
    // Writes nothing without model data.
    void GetCaptureSize(int zoom, int stripHeight, int* width, int* height);

  private:
    int modelType_;
    ModelDataManage* model_;
    Qd597Data qd597_;
};

}  // namespace kv::emu::display
