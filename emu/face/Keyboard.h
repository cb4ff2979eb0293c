#pragma once

#include <QColor>

#include "emu/display/DisplayManager.h"
#include "emu/face/KeySource.h"
#include "emu/face/ScaledFace.h"

namespace kv::emu::face {

enum FindKeyMode : int {
    kFindByPoint = 1,  // the first key whose hit rectangle holds the point
    kFindById = 2,     // the first key with that KeyId
};

// The calculator face in the main window: draws the skin, finds the key
// under a point or with a KeyId, and shows one key at a time as pressed
// (inverted, ringed by a stepped two-pixel outline in the press colour).
// Key positions are skin pixels, scaled by ScaleX/ScaleY and moved down by
// TopOffset. A key's hit rectangle is one column and one row larger than its
// drawn rectangle. Drawing goes into the owner window's back buffer, which is
// then shown again. User-interface thread only.
class Keyboard : public emu::display::DisplayManager {
  public:
    // keys must outlive the keyboard; face null means the companion library.
    explicit Keyboard(const KeySource& keys, const emu::display::FaceLayout* face = nullptr);

    // Writes the first matching key (skin pixels) to record; false, leaving
    // record alone, when none matches. point is used in kFindByPoint mode,
    // key in kFindById mode.
    bool FindKey(int mode, KeyRecord& record, POINT point, KeyId key) const;

    // Shows the key at point or, without a point, the key with that KeyId as
    // pressed and makes it PressedKey, releasing a different pressed key
    // first. True when a key was found, also when it was pressed already
    // (then nothing is drawn).
    bool PressKey(const POINT* point, const KeyId* key);

    // Redraws the keys without the pressed one and clears PressedKey. False
    // (nothing changed) while there is no owner window.
    bool ReleaseKey();

    // True when a key is pressed and the first key under point is that key.
    bool IsOnPressedKey(POINT point) const;

    void DrawKey(const KeyRecord& record, bool pressed);
    // Outline around a drawn key rectangle with inclusive edges.
    void DrawKeyOutline(const RECT& inclusive);
    // A horizontal or vertical segment, both end points drawn, as xCount
    // columns and yCount rows of parallel lines.
    static void DrawThickLine(QImage* dc, QColor colour, int x1, int y1, int x2, int y2, int xCount,
                              int yCount);
    // Stretches the skin over the face area of dc: all of it, or only the
    // part below the display area, which leaves the display as it is. The
    // skin is loaded once and the stretched face kept for its size.
    void DrawFace(QImage* dc, bool lowerOnly);
    // Starts stretching the skin for the present scale on a thread of its
    // own, for a DrawFace into an image of `format` soon after.
    void PrepareFace(QImage::Format format);

    // (-1, -1) stands for "no key".
    static bool IsNoKey(const KeyId& key) { return key.id0 == -1 && key.id1 == -1; }

    KeyId PressedKey{-1, -1};
    int32_t SkinWidth = 0;
    int32_t SkinHeight = 0;

  private:
    // The drawn rectangle of a key in the window (exclusive right/bottom).
    RECT KeyRect(const KeyRecord& record) const;
    QImage* ClientImage() const;

    const KeySource& keys_;
    ScaledFace scaledFace_;
};

}  // namespace kv::emu::face
