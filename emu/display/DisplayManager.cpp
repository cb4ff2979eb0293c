// Geometry of a display view: scales, content size and where the parts of
// the display lie. Every size is a double truncated toward zero, computed in
// the order written (this file is built without floating-point contraction).
#include "emu/display/DisplayManager.h"

#include "emu/display/FaceLayout.h"
#include "emu/display/ModelDataHolder.h"

namespace kv::emu::display {
namespace {

constexpr int kCompactBaseWidth = 194;
constexpr int kDotColumns = 192;
constexpr int kDotRows = 63;

}  // namespace

DisplayManager::DisplayManager(bool compact, const FaceLayout* face)
    : face_(face != nullptr ? face : &CompanionFaceLayout()) {
    ScaleX = ScaleY = 1.0;
    Compact = compact;
    StripHeight = 0;
    SourceDc = nullptr;
    CaptureDc = nullptr;
    TopOffset = 0;
    SkinYOffset = 0;
    CaptureZoom = 1;
    TargetDc = nullptr;
    ModelType = 0;
    // A request of 0 by 0 ends at the minimum scale, so a new view starts at 1.0 when compact and
    // 0.5 with a face. Compact, face_ and ModelType must be set before this, because the base size
    // is measured through them.
    FitToSize(0, 0, false);
    OwnerWindow = nullptr;
}

int DisplayManager::ScreenStripHeight() {
    ModelDataHolder model(ModelType, this);
    return model.GetStripHeight(0, false);
}

void DisplayManager::FitToSize(int width, int height, bool force) {
    int bw = 0;
    int bh = 0;
    GetBaseSize(bw, bh);
    const double min = MinimumScale();
    if (bw <= 0 || bh <= 0) {
        // No face to measure (the companion library is not loaded): keep
        // the minimum scale and show nothing rather than divide by zero.
        ScaleX = ScaleY = min;
        ContentWidth = ContentHeight = 0;
        return;
    }
    ScaleX = static_cast<double>(width) / static_cast<double>(bw);
    ScaleY = static_cast<double>(height) / static_cast<double>(bh);
    // Without force, scales that agree in their first decimal are left slightly unequal: 1.52 and
    // 1.58 both truncate to 15 and stay, while 1.58 and 1.61 give 15 and 16 and both become 1.58.
    const bool tenthsDiffer = static_cast<int>(ScaleX * 10) != static_cast<int>(ScaleY * 10);
    if ((force || tenthsDiffer) && ScaleX != ScaleY) {
        // A zero scale means that axis was not asked for, as when SizingRect passes 0, so it
        // follows the other one. Otherwise the smaller scale wins and the content fits inside the
        // request: a forced 400 x 146 on a 194 x 73 base gives scale 2 and content 388 x 146.
        if (ScaleX == 0) {
            ScaleX = ScaleY;
        } else if (ScaleY == 0) {
            ScaleY = ScaleX;
        } else if (ScaleY < ScaleX) {
            ScaleX = ScaleY;
        } else {
            ScaleY = ScaleX;
        }
    }
    // The minimum is applied last, so the content can come out larger than the requested size.
    if (ScaleX <= min) ScaleX = min;
    if (ScaleY <= min) ScaleY = min;
    ContentWidth = static_cast<int>(bw * ScaleX);
    ContentHeight = static_cast<int>(bh * ScaleY);
}

bool DisplayManager::FitKeepsScale(int width, int height) {
    const int contentWidth = ContentWidth;
    const int contentHeight = ContentHeight;
    const double scaleX = ScaleX;
    const double scaleY = ScaleY;
    // Runs a real fit and then puts back the four fields that FitToSize assigns. The scales are
    // compared exactly, so even a tiny difference counts as a change.
    FitToSize(width, height, true);
    const bool kept = ScaleX == scaleX && ScaleY == scaleY;
    ContentWidth = contentWidth;
    ContentHeight = contentHeight;
    ScaleX = scaleX;
    ScaleY = scaleY;
    return kept;
}

void DisplayManager::SizingRect(int edge, RECT& rect, int extraWidth, int extraHeight) {
    if (edge < kSizingLeft || edge > kSizingBottomRight) return;
    // The extras are the parts of the window outside the content. They come off before the fit and
    // are added back to the fitted size below.
    const int w = rect.right - rect.left - extraWidth;
    const int h = rect.bottom - rect.top - extraHeight;
    const bool widthOnly = edge == kSizingLeft || edge == kSizingRight;
    const bool heightOnly = edge == kSizingTop || edge == kSizingBottom;
    // Dragging a side gives only one dimension; the 0 for the other makes FitToSize derive its
    // scale from the dragged one. A corner passes both, and the smaller scale decides.
    FitToSize(heightOnly ? 0 : w, widthOnly ? 0 : h, true);
    const int cw = ContentWidth;
    const int ch = ContentHeight;
    const bool movesLeft =
        edge == kSizingLeft || edge == kSizingTopLeft || edge == kSizingBottomLeft;
    const bool movesTop = edge == kSizingTop || edge == kSizingTopLeft || edge == kSizingTopRight;
    // The edge opposite the dragged one stays in place. With right = 500, fitted width 388 and
    // extraWidth 16, a left drag puts left at 96.
    if (movesLeft) {
        rect.left = rect.right - cw - extraWidth;
    } else {
        rect.right = rect.left + cw + extraWidth;
    }
    if (movesTop) {
        rect.top = rect.bottom - ch - extraHeight;
    } else {
        rect.bottom = rect.top + ch + extraHeight;
    }
}

void DisplayManager::GetBaseSize(int& width, int& height) {
    if (Compact) {
        width = kCompactBaseWidth;
        // Three strip rows make one unit of height here, so a strip of 24 rows gives 24 / 3 + 65 =
        // 73.
        height = ScreenStripHeight() / 3 + 65;
        return;
    }
    face_->GetSkinSize(width, height);
}

void DisplayManager::GetScaledLcdSize(int& width, int& height) {
    // The compact view adds two dots on the left and right but only two rows in total: at scale 2
    // with a strip of 24, the size is (192 + 4) * 2 = 392 by (8 + 2 + 63) * 2 = 146.
    const int m = Compact ? 2 : 0;
    width = static_cast<int>((kDotColumns + 2 * m) * ScaleX);
    StripHeight = ScreenStripHeight();
    height = static_cast<int>((StripHeight / 3 + m + kDotRows) * ScaleY);
}

int DisplayManager::GetScaledLcdOrigin(bool isX, bool capture) {
    if (capture) {
        // Must come before the origin is asked for, since it forces CaptureZoom into 1..3.
        const int strip = GetCaptureStripHeight();
        ModelDataHolder model(ModelType, this);
        return model.GetLcdOrigin(CaptureZoom, isX, strip, 2);
    }
    ModelDataHolder model(ModelType, this);
    if (Compact) {
        // StripHeight is used as last stored, not measured here, and it is 0 after construction,
        // so it has to be refreshed first. The x result is returned unscaled, while y is in strip
        // rows: 24 at scale 2 with TopOffset 30 gives 24 * 2 / 3 + 30 = 46.
        const int v = model.GetLcdOrigin(static_cast<int>(ScaleY), isX, StripHeight, 0);
        if (isX) return v;
        return static_cast<int>(v * ScaleY / 3.0 + TopOffset);
    }
    const int v = model.GetLcdOrigin(0, isX, SkinYOffset, 1);
    if (isX) return static_cast<int>(ScaleX * v);
    return static_cast<int>(ScaleY * v + TopOffset);
}

int DisplayManager::GetScaledIndicatorOrigin(bool isX) {
    if (Compact) return isX ? static_cast<int>(ScaleX) : TopOffset;
    int ix = 0;
    int iy = 0;
    face_->GetIndicatorPosition(ix, iy);
    if (isX) return static_cast<int>(ix * ScaleX);
    return static_cast<int>(iy * ScaleY + TopOffset);
}

void DisplayManager::GetScaledDotMatrixSize(int& width, int& height) {
    // The face gives each dot two skin pixels per axis, so at its minimum scale of 0.5 the matrix
    // is still 192 x 63 pixels.
    const int k = Compact ? 1 : 2;
    width = static_cast<int>(ScaleX * kDotColumns * k);
    height = static_cast<int>(ScaleY * kDotRows * k);
}

int DisplayManager::RefreshStripHeight() {
    StripHeight = ScreenStripHeight();
    return StripHeight;
}

int DisplayManager::GetCaptureStripHeight() {
    if (CaptureZoom < 1 || CaptureZoom > 3) CaptureZoom = 1;
    ModelDataHolder model(ModelType, this);
    return model.GetStripHeight(CaptureZoom, true);
}

void DisplayManager::GetCapturePictureSize(int& width, int& height) {
    const int strip = GetCaptureStripHeight();
    ModelDataHolder model(ModelType, this);
    model.GetCaptureSize(CaptureZoom, strip, &width, &height);
}

double DisplayManager::GetScale(double* scaleX, double* scaleY) const {
    if (scaleX != nullptr) *scaleX = ScaleX;
    if (scaleY != nullptr) *scaleY = ScaleY;
    return ScaleX;
}

}  // namespace kv::emu::display
