/*
 * Draws the calculator's face from the companion's skin bitmap, on request with the key rectangles
 * outlined or one key shown as pressed. RenderFace copies the skin, draws the outlines, then looks
 * up the pressed key and lets DrawPressed change the pixels directly. An empty image means that
 * the skin did not load or the key name is unknown.
 */
#include "tools/face-render/FaceRender.h"

#include <QPainter>
#include <algorithm>

#include "calcrest_t2/layout/KeyLayout.h"
#include "emu/companion/Companion.h"
#include "emu/face/ColorRef.h"

namespace kv::tools::face_render {

namespace {

// The host's pressed look: the key inverted, ringed two pixels out with the
// corners cut by a two-pixel step.
void DrawPressed(QImage& face, const KeyRecord& r) {
    // R and B are the last column and row inside the key: x = 10 with width 20 gives R = 29. The
    // rectangle must lie within the face, as only the ring is clipped.
    const int L = r.x, T = r.y, R = r.x + r.width - 1, B = r.y + r.height - 1;
    for (int y = T; y <= B; ++y) {
        auto* line = reinterpret_cast<QRgb*>(face.scanLine(y));
        // Flips the colours and leaves alpha alone: FF102030 becomes FFEFDFCF. This comes before
        // the ring, which would otherwise be inverted where it overlaps the key.
        for (int x = L; x <= R; ++x) line[x] ^= 0x00FFFFFFu;
    }
    const QRgb ring = emu::face::ColorFromColorRef(kv::emu::companion::GetPressColor()).rgb();
    // Both ends are included. Clipping is needed because the ring reaches two pixels beyond the
    // key and may leave the image.
    auto span = [&](int y, int x0, int x1) {
        if (y < 0 || y >= face.height()) return;
        auto* line = reinterpret_cast<QRgb*>(face.scanLine(y));
        for (int x = std::max(x0, 0); x <= std::min(x1, face.width() - 1); ++x) line[x] = ring;
    };
    auto sides = [&](int y, int inner, int outer) {  // both sides, from `outer` out to `inner` in
        span(y, L - outer, L + inner);
        span(y, R - inner, R + outer);
    };
    // With L = 10 and R = 29 the rows from the top cover 12 to 27, then 10 to 29, then 9 to 12 and
    // 27 to 30, stepping outwards until the straight sides at 8 to 9 and 30 to 31. The bottom
    // mirrors this.
    span(T - 2, L + 2, R - 2);
    span(T - 1, L, R);
    sides(T, 2, 1);
    sides(T + 1, 0, 1);
    sides(T + 2, 0, 2);
    for (int y = T + 3; y <= B - 3; ++y) {
        span(y, L - 2, L - 1);
        span(y, R + 1, R + 2);
    }
    sides(B - 2, 0, 2);
    sides(B - 1, 0, 1);
    sides(B, 2, 1);
    span(B + 1, L, R);
    span(B + 2, L + 2, R - 2);
}

}  // namespace

QImage RenderFace(const Options& options) {
    emu::companion::Skin skin = kv::emu::companion::LoadSkinBitmap();
    if (!skin.pixels) return {};
    // QImage only wraps the skin's memory here; copy() gives the face pixels of its own that
    // outlive `skin`.
    QImage face = QImage(reinterpret_cast<const uchar*>(skin.pixels.get()), skin.width, skin.height,
                         skin.stride, QImage::Format_ARGB32)
                      .copy();
    const int32_t count = kv::emu::companion::GetKeyCount();
    // The block ends the painter before DrawPressed writes to the scan lines. Outlines drawn here
    // are inverted along with a pressed key.
    if (options.outlineKeys) {
        QPainter p(&face);
        p.setPen(QPen(QColor(0, 230, 255), 1));
        for (int32_t i = 0; i < count; ++i) {
            const KeyRecord r = kv::emu::companion::GetKeyRecord(i);
            p.drawRect(r.x, r.y, r.width - 1, r.height - 1);
        }
        p.setPen(QPen(QColor(255, 60, 60), 1));
        const int top = kv::emu::companion::GetSkinTopHeight();
        p.drawLine(0, top, face.width() - 1, top);
    }
    if (!options.pressedKey.empty()) {
        const int32_t index = calcrest::layout::IndexOf(options.pressedKey);
        if (index < 0) return {};
        const auto& key = calcrest::layout::kKeys[index];
        // The layout table and the companion's records are matched by both ids, not by index.
        for (int32_t i = 0; i < count; ++i) {
            const KeyRecord r = kv::emu::companion::GetKeyRecord(i);
            if (r.id0 == calcrest::layout::Id0(key) && r.id1 == calcrest::layout::Id1(key))
                DrawPressed(face, r);
        }
    }
    return face;
}

}  // namespace kv::tools::face_render
