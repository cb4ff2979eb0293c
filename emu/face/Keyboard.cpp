/*
 * Finds, presses and releases keys on the calculator face and paints the result into the owner
 * window's back buffer. A press looks the key up by point or by id, releases a different key still
 * held, then inverts the key's rectangle and outlines it. A release does not undo those pixels but
 * repaints the lower face from the scaled skin. PressedKey carries the state between calls, and
 * hit testing and drawing share KeyRect, so both follow the current scale.
 */
#include "emu/face/Keyboard.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "emu/display/FaceLayout.h"
#include "emu/display/ImageOps.h"
#include "emu/display/ViewWindow.h"
#include "emu/face/ColorRef.h"

namespace kv::emu::face {
namespace {

bool SameKey(const KeyId& a, int32_t id0, int32_t id1) { return a.id0 == id0 && a.id1 == id1; }

// Clips each pixel, because an outline reaches two pixels beyond its key and may leave the image.
void Plot(QImage& image, int x, int y, QColor colour) {
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height()) {
        image.setPixelColor(x, y, colour);
    }
}

// A line from (x1, y1) up to but not including (x2, y2); horizontal,
// vertical or diagonal as the segments here are.
void Line(QImage& image, QColor colour, int x1, int y1, int x2, int y2) {
    // The signs give the step per pixel: (3, 5) to (3, 8) has dx 0 and dy 1, and plots y 5, 6 and
    // 7.
    const int dx = (x2 > x1) - (x2 < x1);
    const int dy = (y2 > y1) - (y2 < y1);
    const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int i = 0; i < steps; ++i) Plot(image, x1 + i * dx, y1 + i * dy, colour);
}

// Inverts the colour bits of every pixel in r (exclusive edges), clipped.
void InvertRect(QImage& image, const RECT& r) {
    const int left = std::max(r.left, 0);
    const int top = std::max(r.top, 0);
    const int right = std::min(r.right, image.width());
    const int bottom = std::min(r.bottom, image.height());
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const QRgb p = image.pixel(x, y);
            image.setPixel(x, y, qRgba(255 - qRed(p), 255 - qGreen(p), 255 - qBlue(p), qAlpha(p)));
        }
    }
}

}  // namespace

Keyboard::Keyboard(const KeySource& keys, const emu::display::FaceLayout* face)
    : DisplayManager(false, face), keys_(keys), scaledFace_(keys) {}

// Position and size are truncated separately: x 7 and width 5 at scale 1.5 give 10 and 7, so the
// right edge is 17, not 18. TopOffset is added after scaling, in image pixels.
RECT Keyboard::KeyRect(const KeyRecord& r) const {
    const int x = static_cast<int>(r.x * ScaleX);
    const int y = static_cast<int>(r.y * ScaleY) + TopOffset;
    const int w = static_cast<int>(r.width * ScaleX);
    const int h = static_cast<int>(r.height * ScaleY);
    return {x, y, x + w, y + h};
}

QImage* Keyboard::ClientImage() const {
    return OwnerWindow != nullptr ? OwnerWindow->ClientImage() : nullptr;
}

// The first match in table order wins, so a point on an edge shared by two keys goes to the
// earlier one. Without a match, record keeps what the caller put there.
bool Keyboard::FindKey(int mode, KeyRecord& record, POINT point, KeyId key) const {
    const int32_t count = keys_.GetKeyCount();
    for (int32_t i = 0; i < count; ++i) {
        const KeyRecord r = keys_.GetKeyRecord(i);
        bool match = false;
        if (mode == kFindByPoint) {
            // The hit rectangle takes in the right column and bottom row too.
            const RECT k = KeyRect(r);
            match =
                k.left <= point.x && point.x <= k.right && k.top <= point.y && point.y <= k.bottom;
        } else if (mode == kFindById) {
            match = SameKey(key, r.id0, r.id1);
        }
        if (match) {
            record = r;
            return true;
        }
    }
    return false;
}

// A point takes precedence over an id. A failed lookup returns before PressedKey is touched, so a
// key already held stays held.
bool Keyboard::PressKey(const POINT* point, const KeyId* key) {
    KeyRecord found{};
    if (point != nullptr) {
        if (!FindKey(kFindByPoint, found, *point, {})) return false;
    } else if (key != nullptr) {
        if (!FindKey(kFindById, found, {}, *key)) return false;
    } else {
        return false;
    }
    bool same = false;
    if (!IsNoKey(PressedKey)) {
        same = SameKey(PressedKey, found.id0, found.id1);
        // The old key goes first, since its release repaints the lower face and would wipe out the
        // new key's highlight.
        if (!same) ReleaseKey();
    }
    PressedKey = {found.id0, found.id1};
    // Drawing a key that is already down would invert it a second time and so restore its normal
    // colours.
    if (!same) DrawKey(found, true);
    return true;
}

bool Keyboard::ReleaseKey() {
    // Without a window PressedKey is kept and the call fails; with one, having nothing to release
    // counts as success.
    if (OwnerWindow == nullptr) return false;
    if (IsNoKey(PressedKey)) return true;
    // The release redraws the whole lower face, so a key that has left the
    // table is cleared all the same.
    KeyRecord record{PressedKey.id0, PressedKey.id1, 0, 0, 0, 0};
    FindKey(kFindById, record, {}, PressedKey);
    DrawKey(record, false);
    PressedKey = {-1, -1};
    return true;
}

// The point must hit some key, and that key must have the same id pair as the held one.
bool Keyboard::IsOnPressedKey(POINT point) const {
    if (IsNoKey(PressedKey)) return false;
    KeyRecord record{};
    return FindKey(kFindByPoint, record, point, {}) && SameKey(PressedKey, record.id0, record.id1);
}

void Keyboard::DrawKey(const KeyRecord& record, bool pressed) {
    QImage* image = ClientImage();
    if (image == nullptr || image->isNull()) return;
    if (pressed) {
        const RECT r = KeyRect(record);
        InvertRect(*image, r);
        // Less one, because the outline takes the last column and row inside the key, while
        // KeyRect's edges are exclusive.
        DrawKeyOutline({r.left, r.top, r.right - 1, r.bottom - 1});
    } else {
        DrawFace(image, true);
        OwnerWindow->ClientImageChanged();
    }
}

void Keyboard::DrawKeyOutline(const RECT& k) {
    QImage* image = ClientImage();
    if (image == nullptr || image->isNull()) return;
    const QColor c = ColorFromColorRef(keys_.GetPressColor());
    const int L = k.left, T = k.top, R = k.right, B = k.bottom;
    struct Band {
        int x1, y1, x2, y2, xCount, yCount;
    };
    // Each band is a segment and the number of copies laid side by side, rightwards or downwards.
    // With L = 10 the left side fills columns 8 and 9, from T + 2 to B - 2; the short corner bands
    // close the gaps between the sides.
    const Band bands[] = {
        {L - 2, T + 2, L - 2, B - 2, 2, 1},  // left side
        {R + 1, T + 2, R + 1, B - 2, 2, 1},  // right side
        {L + 2, T - 2, R - 2, T - 2, 1, 2},  // top side
        {L + 2, B + 1, R - 2, B + 1, 1, 2},  // bottom side
        {L - 1, T, L - 1, T + 2, 2, 1},      // top-left corner
        {L, T - 1, L + 2, T - 1, 1, 2},
        {R - 2, T - 1, R, T - 1, 1, 2},  // top-right corner
        {R, T, R, T + 2, 2, 1},
        {L - 1, B - 2, L - 1, B, 2, 1},  // bottom-left corner
        {L, B, L + 2, B, 1, 2},
        {R - 2, B, R, B, 1, 2},  // bottom-right corner
        {R, B - 2, R, B, 2, 1},
    };
    for (const Band& b : bands) DrawThickLine(image, c, b.x1, b.y1, b.x2, b.y2, b.xCount, b.yCount);
    // One notice serves the inversion as well, which DrawKey has made just before.
    OwnerWindow->ClientImageChanged();
}

void Keyboard::DrawThickLine(QImage* dc, QColor colour, int x1, int y1, int x2, int y2, int xCount,
                             int yCount) {
    if (dc == nullptr) return;
    // The end point moves one pixel on along the segment, so both ends show.
    const int h = y1 == y2 ? 1 : 0;
    const int v = x1 == x2 ? 1 : 0;
    // Copies shift right in the first loop and down in the second; a count of 1 merely redraws the
    // base segment.
    for (int i = 0; i < xCount; ++i) Line(*dc, colour, x1 + i, y1, x2 + h + i, y2 + v);
    for (int i = 0; i < yCount; ++i) Line(*dc, colour, x1, y1 + i, x2 + h, y2 + v + i);
}

void Keyboard::DrawFace(QImage* dc, bool lowerOnly) {
    // The skin size is stored before the early return, so it is updated even when nothing can be
    // drawn.
    const QSize skin = scaledFace_.SkinSize();
    SkinWidth = skin.width();
    SkinHeight = skin.height();
    // Without a skin the face is left as it is.
    if (dc == nullptr || dc->isNull() || skin.isEmpty()) return;
    const int topH = Face().GetSkinTopHeight();
    // The row where the lower face begins, before TopOffset: a top height of 100 at scale 1.5
    // gives 150.
    const int split = static_cast<int>(topH * ScaleY);
    const QImage& face = scaledFace_.At(ContentWidth, ContentHeight, topH, split, dc->format());
    if (face.isNull()) return;
    // The clamp keeps the height of the copied part from going negative when the split lies beyond
    // the face.
    const int from = lowerOnly ? std::clamp(split, 0, face.height()) : 0;
    emu::display::BlitImagePart(*dc, 0, TopOffset + from, face,
                                QRect(0, from, face.width(), face.height() - from));
}

// Uses the same sizes and split as DrawFace, so a change to either calculation belongs in both.
void Keyboard::PrepareFace(QImage::Format format) {
    const int topH = Face().GetSkinTopHeight();
    scaledFace_.Prepare(ContentWidth, ContentHeight, topH, static_cast<int>(topH * ScaleY), format);
}

}  // namespace kv::emu::face
