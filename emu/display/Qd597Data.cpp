/*
 * Answers the layout questions of one calculator model and draws its indicator row. Each indicator
 * is a slice of a strip picture, bounded by an edge table; a display memory byte chooses the lit
 * or unlit strip, and the owning view does the actual drawing.
 */
#include "emu/display/Qd597Data.h"

#include <cstring>

#include "emu/display/DisplayManager.h"
#include "emu/display/DisplayPictures.h"
#include "emu/display/FaceLayout.h"
#include "emu/lcd/IndicatorTable.h"

namespace kv::emu::display {
namespace {

int ClampZoom(int zoom) { return zoom < 1 || zoom > 3 ? 2 : zoom; }

emu::lcd::DisplayPictureId CaptureLitPicture(int zoom) {
    return zoom == 1   ? emu::lcd::kIdbStripZoom1Lit
           : zoom == 2 ? emu::lcd::kIdbStripZoom2Lit
                       : emu::lcd::kIdbStripZoom3Lit;
}

emu::lcd::DisplayPictureId CaptureUnlitPicture(int zoom) {
    return zoom == 1   ? emu::lcd::kIdbStripZoom1Unlit
           : zoom == 2 ? emu::lcd::kIdbStripZoom2Unlit
                       : emu::lcd::kIdbStripZoom3Unlit;
}

}  // namespace

int Qd597Data::GetStripHeight(int zoom, bool captureStrip) {
    zoom = ClampZoom(zoom);
    const uint16_t id = captureStrip ? CaptureLitPicture(zoom) : emu::lcd::kIdbStripScreenLit;
    return DisplayPictureHeight(id);
}

int Qd597Data::GetIndicatorEdge(int selector, int index) {
    if (index < 0 || index >= emu::lcd::kIndicatorCount) return 0;
    return emu::lcd::IndicatorEdges(selector)[static_cast<size_t>(index)];
}

void Qd597Data::DrawIndicators(const uint8_t* vram, bool capture, int zoom, bool /*compact*/) {
    if (Owner == nullptr || vram == nullptr) return;
    zoom = ClampZoom(zoom);
    // Capture zooms 1..3 become selectors 2..4; the screen strip uses 4, the same edges as capture
    // zoom 3.
    const int selector = capture ? zoom + 1 : 4;
    const uint16_t lit = capture ? CaptureLitPicture(zoom) : emu::lcd::kIdbStripScreenLit;
    const uint16_t unlit = capture ? CaptureUnlitPicture(zoom) : emu::lcd::kIdbStripScreenUnlit;
    for (int i = 0; i < emu::lcd::kIndicatorCount; ++i) {
        // Edges are exclusive, so a slice begins where the one before ended: edges 10 and 25 give
        // left 10, width 15.
        const int left = i == 0 ? 0 : GetIndicatorEdge(selector, i - 1);
        const int right = GetIndicatorEdge(selector, i);
        // Bit 0 alone decides between lit and unlit.
        const bool on = (vram[emu::lcd::kIndicatorByte[static_cast<size_t>(i)]] & 1) != 0;
        Owner->DrawIndicatorSlice(on ? lit : unlit, left, right - left, capture);
    }
}

int Qd597Data::CopyVram(const void* source, void* destination, int size, bool blank) {
    if (size <= 0) return 1;
    std::memcpy(destination, source, static_cast<size_t>(size));
    // The size test also keeps size - 32 from going negative before the cast to size_t.
    if (blank && size > 32) {
        std::memset(static_cast<uint8_t*>(destination) + 32, 0, static_cast<size_t>(size - 32));
    }
    return 1;
}

int Qd597Data::GetLcdOrigin(int base, bool isX, int extra, int mode) {
    if (mode == 2) return isX ? base : base + extra;
    if (mode == 0) return isX ? base : extra + 3;
    int x0 = 0;
    int y0 = 0;
    // Without an owner the companion face supplies the position.
    const FaceLayout& face = Owner != nullptr ? Owner->Face() : CompanionFaceLayout();
    face.GetLcdPosition(x0, y0);
    return isX ? x0 : y0 + extra;
}

// The 192 x 63 dots plus one zoom step of margin on each side: zoom 2 and strip height 20 give 388
// x 150.
void Qd597Data::GetCaptureSize(int zoom, int stripHeight, int* width, int* height) {
    *width = 194 * zoom;
    *height = 65 * zoom + stripHeight;
}

}  // namespace kv::emu::display
