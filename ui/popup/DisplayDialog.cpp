#include "DisplayDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cstring>

#include "AppPictures.h"
#include "Calcrest_ToolBar.h"
#include "CommandIds.h"
#include "IndicatorTable.h"
#include "OwnerKeys.h"
#include "PopupPlacement.h"
#include "ProfileSettings.h"
#include "QtMonitorSource.h"
#include "ToolBarButton.h"
#include "WindowGeometry.h"
#include "X11Window.h"

namespace {

// String 116.
const char* const kTitle = "Pop-up Display";

std::vector<kv::face::MonitorInfo> Monitors() { return kv::face::QtMonitorSource().Monitors(); }

// The top-left corner of the main window's client area below its menu bar,
// on the desktop.
QPoint MainClientCorner(const QWidget* main) {
    if (main == nullptr) return {};
    QPoint corner = main->geometry().topLeft();
    if (const auto* menu = main->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
        corner.ry() += menu->height();
    return corner;
}

}  // namespace

DisplayDialog::DisplayDialog(const ToolWindowOwner& owner, bool keyLogEnabled)
    : CCalcrestDialog(owner),
      kv::display::DisplayManager(true),
      KeyLogEnabled(keyLogEnabled ? 1 : 0),
      // Capture and KeyLog are the main window's commands.
      toolBar_(std::make_unique<Calcrest_ToolBar>(PopupToolBarButtons(), this, Commands(),
                                                  IDR_TOOLBAR_POPUP)),
      frame_(*this, owner.window, [this] { FinishSizing(); }) {
    setFocusPolicy(Qt::StrongFocus);  // its keys are the calculator's
    setAttribute(Qt::WA_OpaquePaintEvent);
}

DisplayDialog::~DisplayDialog() { DestroyWindow(); }

void DisplayDialog::Create() {
    setWindowIcon(AppIcon());
    setWindowTitle(QString::fromLatin1(kTitle));
    // Resizable, but neither minimised nor maximised.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (toolBar_) {
        toolBar_->CreateBar();
        toolBar_->SetFocusWindow(this);
        toolBar_->EnableButton(KeyLogEnabled != 0);
        TopOffset = toolBar_->BarHeight();
    }
    SetOwnerWindow(this);
}

void DisplayDialog::GetFrameExtents(int& dx, int& dy) const {
    const QMargins m = frame_.Margins();
    dx = m.left() + m.right();
    dy = m.top() + m.bottom() + TopOffset;
}

WindowSize DisplayDialog::WindowFor(int width, int height) const {
    int dx = 0;
    int dy = 0;
    GetFrameExtents(dx, dy);
    return {width + dx, height + dy};
}

void DisplayDialog::ApplySizeLimits() {
    int bw = 0;
    int bh = 0;
    GetBaseSize(bw, bh);
    if (bw <= 0 || bh <= 0) return;
    const QMargins m = frame_.Margins();
    const int frameWidth = m.left() + m.right();
    const int frameHeight = m.top() + m.bottom();
    int dx = 0;
    int dy = 0;
    GetFrameExtents(dx, dy);
    // The largest frame the user may drag: the desktop, cut to the display's
    // proportions.
    const QScreen* shown = screen();
    const QSize desktop = shown != nullptr ? shown->virtualSize() : QSize(bw + dx, bh + dy);
    const WindowSize largest = AspectMaxTrackSize(
        {std::max(desktop.width(), bw + dx), std::max(desktop.height(), bh + dy)}, {bw, bh},
        {dx, dy});
    setMinimumSize(bw, bh + TopOffset);
    setMaximumSize(std::max(largest.width - frameWidth, bw),
                   std::max(largest.height - frameHeight, bh + TopOffset));
    // The display area is (int)(base x scale) each way, so its proportions
    // may differ from the base size's by a pixel; the hints allow that much.
    x11::SetAspectHints(*this, bw - 1, bh, bw, bh - 1, 0, TopOffset);
}

void DisplayDialog::SetWindowRect(RECT rect) {
    frame_.SetFrameRect(rect);
    ApplySizeLimits();  // Qt writes the window manager's hints anew with the geometry
}

void DisplayDialog::PlaceAndShow() {
    if (Destroyed) return;
    ApplySizeLimits();
    int bw = 0;
    int bh = 0;
    GetBaseSize(bw, bh);
    const QMargins m = frame_.Margins();
    const QPoint corner = MainClientCorner(Owner().window);
    RECT r = PopupStartRect(
        ProfileSettings(false).ReadRect(SETTING_DISPPOS), {corner.x(), corner.y()},
        WindowFor(bw, bh),
        {maximumWidth() + m.left() + m.right(), maximumHeight() + m.top() + m.bottom()});
    // A stored rectangle of another size (or another frame) is fitted at once;
    // the display never gets smaller than its base size.
    int dx = 0;
    int dy = 0;
    GetFrameExtents(dx, dy);
    FitToSize(r.Width() - dx, r.Height() - dy, false);
    const WindowSize fitted = WindowFor(ContentWidth, ContentHeight);
    r.right = r.left + fitted.width;
    r.bottom = r.top + fitted.height;
    KeepOnMonitors(r, Monitors());
    SetWindowRect(r);
    show();
    raise();
    Render();
}

void DisplayDialog::FinishSizing() {
    if (Destroyed) return;
    Sizing = 0;
    const int width = this->width();
    const int height = this->height() - TopOffset;
    // The dragged edge set the scale; the frame follows the display.
    FitToSize(width, height, true);
    RECT r = WindowRect();
    const WindowSize fitted = WindowFor(ContentWidth, ContentHeight);
    r.right = r.left + fitted.width;
    r.bottom = r.top + fitted.height;
    KeepOnMonitors(r, Monitors());
    SetWindowRect(r);
    Render();
}

void DisplayDialog::RefreshLcd(const uint8_t* vram, int blank) {
    if (vram == nullptr || Destroyed) return;
    // Kept also during a drag: the picture after it is the latest one.
    std::memcpy(picture_.data(), vram, picture_.size());
    pictureBlank_ = blank;
    hasPicture_ = true;
    if (Sizing != 0) return;
    if (back_.size() != size()) {
        Render();
        return;
    }
    // Most refreshes hand over the picture shown already (every key wait
    // and busy poll of the firmware): those draw and repaint nothing.
    const QRect drawn = DrawLcdIfChanged(&back_, picture_.data(), pictureBlank_);
    if (!drawn.isEmpty()) update(drawn);
}

void DisplayDialog::Render() {
    const QSize size = this->size();
    if (size.isEmpty() || Destroyed) return;
    if (back_.size() != size) back_ = QImage(size, QImage::Format_RGB32);
    // The display's own background, the colour of the face's LCD glass.
    back_.fill(QColor(QRgb(kv::display::kLcdBackground)));
    if (hasPicture_ && Sizing == 0) DrawLcd(&back_, picture_.data(), pictureBlank_);
    update();
}

void DisplayDialog::SetToolCheck(int commandId, bool on) {
    if (!toolBar_) return;
    if (commandId != ID_TOOLBAR_CAPTUREFRAME && commandId != ID_TOOLBAR_KEYLOG) return;
    toolBar_->CheckButton(commandId, on);
}

void DisplayDialog::DestroyWindow() {
    if (Destroyed) return;
    Destroyed = 1;
    ProfileSettings settings(false);
    settings.DISPPOS = WindowRect();
    settings.WriteRect(SETTING_DISPPOS);
    hide();
}

void DisplayDialog::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect().intersected(QRect(0, 0, width(), TopOffset)),
                     palette().window());
    const QRect area = event->rect().intersected(QRect(0, TopOffset, width(), height()));
    if (area.isEmpty()) return;
    // Whatever uncovered the window, it shows the last picture it was given.
    if (back_.size() != size()) Render();
    painter.drawImage(area, back_, area);
}

void DisplayDialog::resizeEvent(QResizeEvent* event) {
    CCalcrestDialog::resizeEvent(event);
    if (toolBar_) toolBar_->FitToOwner();
    frame_.Resized();
    // The window manager's frame is dragged: the display is drawn again once
    // the drag has ended and the scale is known.
    if (frame_.Sizing()) Sizing = 1;
    if (Sizing == 0) Render();
}

void DisplayDialog::showEvent(QShowEvent* event) {
    CCalcrestDialog::showEvent(event);
    frame_.Shown();
}

void DisplayDialog::changeEvent(QEvent* event) {
    CCalcrestDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) frame_.StateChanged();
}

void DisplayDialog::moveEvent(QMoveEvent* event) {
    CCalcrestDialog::moveEvent(event);
    frame_.Moved();
}

void DisplayDialog::keyPressEvent(QKeyEvent* event) {
    if (HandKeyToMainWindow(Owner().window, *event)) {
        event->accept();
        return;
    }
    CCalcrestDialog::keyPressEvent(event);
}

void DisplayDialog::keyReleaseEvent(QKeyEvent* event) {
    if (HandKeyToMainWindow(Owner().window, *event)) {
        event->accept();
        return;
    }
    CCalcrestDialog::keyReleaseEvent(event);
}

void DisplayDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && Owner().window != nullptr)
        Owner().window->activateWindow();
    CCalcrestDialog::mousePressEvent(event);
}

void DisplayDialog::closeEvent(QCloseEvent* event) {
    // Hidden now; the main window destroys it when the notice arrives.
    event->accept();
    closedByUser_ = true;
    PostToOwner(platform::WM_EMU_POPUP_CLOSED);
}
