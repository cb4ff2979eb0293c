#pragma once

#include "emu/display/ModelDataManage.h"

namespace kv::emu::display {

class DisplayManager;

// The model display data of this calculator: strip pictures 136, 139-142
// and 144-146, the indicator edge and byte tables, origins and capture
// sizes. Its only state is the view it draws through.
class Qd597Data final : public ModelDataManage {
  public:
    int GetStripHeight(int zoom, bool captureStrip) override;
    int GetIndicatorEdge(int selector, int index) override;
    int Reserved1(int) override { return 0; }
    int Reserved2(int, int) override { return 0; }
    void DrawIndicators(const uint8_t* vram, bool capture, int zoom, bool compact) override;
    int CopyVram(const void* source, void* destination, int size, bool blank) override;
    int GetLcdOrigin(int base, bool isX, int extra, int mode) override;
    void GetCaptureSize(int zoom, int stripHeight, int* width, int* height) override;

    // The view whose slice operations draw the indicators; it also answers
    // where the face puts the display. Not owned.
    DisplayManager* Owner = nullptr;
};

}  // namespace kv::emu::display
