#pragma once

#include <QRect>
#include <cstdint>

#include "emu/display/LcdPictures.h"
#include "emu/display/ShownLcd.h"
#include "platform/wintypes/WinTypes.h"

namespace kv::emu::display {

class FaceLayout;
class ViewWindow;

// Edge codes of a window that the user is resizing (which side or corner is
// dragged), as SizingRect takes them.
enum SizingEdge : int {
    kSizingLeft = 1,
    kSizingRight = 2,
    kSizingTop = 3,
    kSizingTopLeft = 4,
    kSizingTopRight = 5,
    kSizingBottom = 6,
    kSizingBottomLeft = 7,
    kSizingBottomRight = 8,
};

// The view of the calculator display in one window: the main window shows
// the whole face (through Keyboard), the pop-up display and the QR window
// show only the display (Compact). Holds the two scales, the fitted content
// size, the toolbar height above the content, the owning window and the
// targets that the LCD drawing and the capture use while they run.
//
// "Device contexts" are QImage back buffers: TargetDc is the image that
// DrawLcd draws into, SourceDc the requesting window's image during a
// capture and CaptureDc the capture picture. All of it runs on the
// user-interface thread. Sizes are doubles truncated toward zero.
class DisplayManager {
  public:
    // face: where the face puts the display (main window only); null means
    // the companion library.
    explicit DisplayManager(bool compact, const FaceLayout* face = nullptr);

    // --- geometry -------------------------------------------------------

    // Turns a requested content size into scales and the content size.
    void FitToSize(int width, int height, bool force);
    // True when a forced fit of this size would keep both scales; the view
    // is left as it was.
    bool FitKeepsScale(int width, int height);
    // Adjusts a window rectangle that the user is resizing at `edge` so the
    // content keeps the base aspect; fits the view (forced) on the way.
    void SizingRect(int edge, RECT& rect, int extraWidth, int extraHeight);
    // Content size at scale 1: 194 x 73 compact, the skin size otherwise.
    void GetBaseSize(int& width, int& height);
    // Indicator strip plus dot matrix in the window; sets StripHeight.
    void GetScaledLcdSize(int& width, int& height);
    // Top-left pixel of the dot matrix: in the window, or with `capture` in
    // the capture picture (a CaptureZoom outside 1..3 becomes 1).
    int GetScaledLcdOrigin(bool isX, bool capture);
    // Left end (isX) or top of the indicator strip in the window.
    int GetScaledIndicatorOrigin(bool isX);
    void GetScaledDotMatrixSize(int& width, int& height);
    // StripHeight := the screen strip height, which is returned.
    int RefreshStripHeight();
    int GetCaptureStripHeight();
    void GetCapturePictureSize(int& width, int& height);

    // --- LCD drawing ----------------------------------------------------

    // Draws the indicators and the dot matrix of a 2048-byte display memory
    // into dc at this view's place and scale. Non-zero blank draws every dot
    // unlit (the indicators still show). A null dc draws nothing.
    void DrawLcd(QImage* dc, const uint8_t* vram, int blank);
    // DrawLcd, unless dc holds this view's last drawing (at the same place
    // and scale, nothing drawn into dc since): then only the indicators or
    // the dots that changed are drawn again, and nothing when none did.
    // Returns the rectangle whose pixels may have changed, empty when none.
    // A firmware that refreshes an unchanged display (every key wait, every
    // busy poll) costs a comparison; a blinking cursor, a few dots.
    QRect DrawLcdIfChanged(QImage* dc, const uint8_t* vram, int blank);

    // --- indicators -----------------------------------------------------

    void DrawViewIndicators(const uint8_t* vram, bool capture);
    void DrawIndicatorSlice(uint16_t bitmapId, int sourceX, int sourceWidth, bool capture);
    // Scaled onto TargetDc, or the owner window's image when there is none.
    void StretchIndicatorSlice(uint16_t bitmapId, int sourceX, int sourceWidth);
    // Unscaled into CaptureDc; only while a capture runs.
    void BlitIndicatorSlice(uint16_t bitmapId, int sourceX, int sourceWidth);

    // --- capture --------------------------------------------------------

    // Composes the display picture (black on white, zoom 1..3, anything
    // else taken as 1, optional 1-pixel frame) and puts it on the
    // clipboard. windowDc is the requesting window's image; null does
    // nothing.
    void CaptureToClipboard(QImage* windowDc, const uint8_t* vram, int zoom, bool frame,
                            bool blank);
    // The dot matrix of `vram` into CaptureDc; only inside a capture.
    void DrawCaptureDots(const uint8_t* vram);

    // --- accessors ------------------------------------------------------

    int GetTopOffset() const { return TopOffset; }
    void SetTopOffset(int offset) { TopOffset = offset; }
    ViewWindow* GetOwnerWindow() const { return OwnerWindow; }
    void SetOwnerWindow(ViewWindow* window) { OwnerWindow = window; }
    void GetContentSize(int& width, int& height) const {
        width = ContentWidth;
        height = ContentHeight;
    }
    // ScaleX, also written to *scaleX; ScaleY to *scaleY when given.
    double GetScale(double* scaleX = nullptr, double* scaleY = nullptr) const;
    int GetContentWidth() const { return ContentWidth; }
    int GetContentHeight() const { return ContentHeight; }
    double GetScaleX() const { return ScaleX; }
    double GetScaleY() const { return ScaleY; }
    // Both scales as they are, without a fit (FitToSize keeps them in range).
    void SetScale(double scaleX, double scaleY) {
        ScaleX = scaleX;
        ScaleY = scaleY;
    }
    void SetSkinYOffset(int offset) { SkinYOffset = offset; }
    int GetStripHeight() const { return StripHeight; }
    void SetStripHeight(int height) { StripHeight = height; }
    int GetCaptureZoom() const { return CaptureZoom; }
    void SetCaptureZoom(int zoom) { CaptureZoom = zoom; }
    // The image DrawLcd draws into; null draws into the owner window's.
    const QImage* GetTargetDc() const { return TargetDc; }
    void SetTargetDc(QImage* dc) { TargetDc = dc; }
    // The requesting window's image and the capture picture, which the
    // capture steps draw into; null outside a capture.
    const QImage* GetSourceDc() const { return SourceDc; }
    const QImage* GetCaptureDc() const { return CaptureDc; }
    void SetCaptureDc(QImage* dc) { CaptureDc = dc; }
    // 0: this calculator's model data; anything else: none.
    void SetModelType(int type) { ModelType = type; }
    const FaceLayout& Face() const { return *face_; }

  protected:
    // What the views built on this one (the face, the pop-up display) fit
    // and draw by.
    ViewWindow* OwnerWindow = nullptr;
    int ContentWidth = 0;
    int ContentHeight = 0;
    int TopOffset = 0;
    double ScaleX = 1.0;
    double ScaleY = 1.0;

  private:
    // The targets of the drawing and the capture while they run, and what
    // they draw by.
    QImage* TargetDc = nullptr;
    int SkinYOffset = 0;
    bool Compact = false;
    int CaptureZoom = 1;
    int StripHeight = 0;
    QImage* SourceDc = nullptr;
    QImage* CaptureDc = nullptr;
    int ModelType = 0;

    double MinimumScale() const { return Compact ? 1.0 : 0.5; }
    // Screen strip height of the model data (0 without model data).
    int ScreenStripHeight();
    // Where and at what scale this view draws the display now.
    ShownLcd::Placement LcdPlacement() const { return {ScaleX, ScaleY, TopOffset, SkinYOffset}; }
    // The indicators of vram scaled into dc; the rectangle written.
    QRect DrawIndicators(QImage& dc, const uint8_t* vram);
    // The indicators of vram and the dot matrix of its draw copy into dc,
    // booked as what dc shows.
    void DrawWholeLcd(QImage& dc, const uint8_t* vram, const uint8_t* copy);
    // The dot matrix of a draw copy along its path; the rectangle written.
    QRect DrawDotMatrix(QImage& dc, const uint8_t* copy);

    const FaceLayout* face_;
    // Made once and kept: pictures as loaded, the background, the slices
    // at this view's scale.
    LcdPictures pictures_;
    ShownLcd shown_;
    // What the DrawIndicators running now has covered so far.
    QRect drawnRect_;
};

// The part of a dot matrix drawn at `matrix` whose pixels a change of the
// dots in `change` can reach.
QRect ChangedDotsRect(const QRect& matrix, const ShownLcd::Change& change);

// Puts the rectangle (0, 0, width, height) of source on the clipboard as a
// picture, replacing what was there; silent when that cannot be done.
void CopyBitmapToClipboard(const QImage* source, int width, int height);

}  // namespace kv::emu::display
