#pragma once

#include <cstdint>

namespace kv::emu::display {

// What the display code knows of the emulated model's LCD beyond the dot
// matrix: strip pictures, indicator edges, where the matrix lies and how
// large a capture is. Reached only through a ModelDataHolder; no object is
// created or destroyed through this interface.
class ModelDataManage {
  public:
    // Height of a lit strip picture: the capture strip of `zoom` (1..3,
    // anything else taken as 2) with captureStrip, else the screen strip.
    virtual int GetStripHeight(int zoom, bool captureStrip) = 0;
    // Right edge (exclusive) of indicator `index` in the strips of
    // `selector` (2, 3, 4; anything else taken as 2).
    virtual int GetIndicatorEdge(int selector, int index) = 0;
    // Two queries the model keeps for other displays; they answer 0.
    virtual int Reserved1(int) = 0;
    virtual int Reserved2(int, int) = 0;
    // Draws the 20 indicators of a 2048-byte display memory, each lit or
    // unlit, through the owning view's slice operations.
    virtual void DrawIndicators(const uint8_t* vram, bool capture, int zoom, bool compact) = 0;
    // Copies size bytes; with blank, bytes 32.. of the copy become 0. 1.
    virtual int CopyVram(const void* source, void* destination, int size, bool blank) = 0;
    // x (isX) or y of the dot matrix's top left, unscaled. mode 2: capture
    // picture (base, base + extra); mode 0: compact view (base, extra + 3);
    // any other mode: the face (LCD position, y plus extra).
    virtual int GetLcdOrigin(int base, bool isX, int extra, int mode) = 0;
    // Capture picture size for a zoom and its strip height.
    virtual void GetCaptureSize(int zoom, int stripHeight, int* width, int* height) = 0;

  protected:
    ~ModelDataManage() = default;
};

}  // namespace kv::emu::display
