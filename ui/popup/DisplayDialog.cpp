#include "ui/popup/DisplayDialog.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QToolBar>
#include <algorithm>
#include <cstring>
#include <span>

#include "emu/lcd/IndicatorTable.h"
#include "ui/commands/CommandIds.h"
#include "ui/popup/DisplayScale.h"
#include "ui/popup/PopupPlacement.h"
#include "ui/settings/ProfileSettings.h"
#include "ui/toolbar/Calcrest_ToolBar.h"
#include "ui/toolbar/ToolBarButton.h"
#include "ui/windowing/OwnerKeys.h"
#include "ui/windowing/WindowFrame.h"
#include "ui/windowing/WindowGeometry.h"
#include "ui/windowing/X11Window.h"

namespace kv::ui::popup {

namespace {

// String 116.
const char* const kTitle = "Pop-up Display";

// The top-left corner of the main window's client area below its menu bar
// and toolbar, on the desktop.
QPoint BelowMainCommands(QWidget* main) {
    if (main == nullptr) return {};
    int bottom = 0;
    // The tool windows are the main window's children too: only its own bars.
    auto lowest = [main, &bottom](const QWidget* bar) {
        if (bar->window() == main && bar->isVisible())
            bottom = std::max(bottom, bar->mapTo(main, QPoint(0, bar->height())).y());
    };
    for (const QMenuBar* bar : main->findChildren<QMenuBar*>()) lowest(bar);
    for (const QToolBar* bar : main->findChildren<QToolBar*>()) lowest(bar);
    return main->geometry().topLeft() + QPoint(0, bottom);
}

// Where a pop-up display of `size` without a rectangle of its own opens,
// clear of the tool windows at `open`.
POINT DefaultCorner(QWidget* main, ui::windowing::WindowSize size,
                    std::span<const ui::windowing::MonitorInfo> monitors,
                    std::span<const RECT> open) {
    if (main == nullptr) return {};
    const RECT mainRect = ui::windowing::ToRect(main->frameGeometry());
    RECT area = mainRect;
    ui::windowing::WorkAreaFor(monitors, mainRect, area);
    const QPoint below = BelowMainCommands(main);
    return DefaultPopupCorner(mainRect, area, size, {below.x(), below.y()}, open);
}

}  // namespace

DisplayDialog::DisplayDialog(const ui::toolwindow::ToolWindowOwner& owner, bool keyLogEnabled)
    : ui::toolwindow::FramedToolWindow(owner, ui::toolbar::PopupToolBarButtons(),
                                       ui::commands::IDR_TOOLBAR_POPUP,
                                       platform::messages::WM_EMU_POPUP_CLOSED),
      emu::display::DisplayManager(true),
      KeyLogEnabled(keyLogEnabled ? 1 : 0) {}

DisplayDialog::~DisplayDialog() { DestroyWindow(); }

void DisplayDialog::Create() {
    SetUpWindow(kTitle);
    ToolBar()->EnableButton(KeyLogEnabled != 0);
    // The display is drawn below the toolbar.
    TopOffset = ToolBarHeight;
    SetOwnerWindow(this);
}

ui::windowing::WindowSize DisplayDialog::WindowFor(int width, int height) const {
    const ui::windowing::FrameExtents e = Extents();
    return {width + e.dx, height + e.dy};
}

void DisplayDialog::ApplySizeLimits() {
    int bw = 0;
    int bh = 0;
    GetBaseSize(bw, bh);
    if (bw <= 0 || bh <= 0) return;
    const QMargins m = Frame().Margins();
    const int frameWidth = m.left() + m.right();
    const int frameHeight = m.top() + m.bottom();
    int dx = 0;
    int dy = 0;
    GetFrameExtents(dx, dy);
    // The largest frame the user may drag: the desktop, cut to the display's
    // proportions.
    const QScreen* shown = screen();
    const QSize desktop = shown != nullptr ? shown->virtualSize() : QSize(bw + dx, bh + dy);
    const ui::windowing::WindowSize largest = ui::windowing::AspectMaxTrackSize(
        {std::max(desktop.width(), bw + dx), std::max(desktop.height(), bh + dy)}, {bw, bh},
        {dx, dy});
    setMinimumSize(bw, bh + TopOffset);
    setMaximumSize(std::max(largest.width - frameWidth, bw),
                   std::max(largest.height - frameHeight, bh + TopOffset));
    // The display area is (int)(base x scale) each way, so its proportions
    // may differ from the base size's by a pixel; the hints allow that much.
    ui::windowing::x11::SetAspectHints(*this, bw - 1, bh, bw, bh - 1, 0, TopOffset);
}

void DisplayDialog::SetWindowRect(RECT rect) {
    Frame().SetFrameRect(rect);
    ApplySizeLimits();  // Qt writes the window manager's hints anew with the geometry
}

void DisplayDialog::PlaceFittedAt(RECT rect) {
    const ui::windowing::WindowSize fitted = WindowFor(ContentWidth, ContentHeight);
    rect.right = rect.left + fitted.width;
    rect.bottom = rect.top + fitted.height;
    ui::windowing::KeepOnMonitors(rect, Monitors());
    SetWindowRect(rect);
}

void DisplayDialog::PlaceAndShow() {
    if (Destroyed) return;
    ApplySizeLimits();
    int bw = 0;
    int bh = 0;
    GetBaseSize(bw, bh);
    const QMargins m = Frame().Margins();
    const ui::windowing::WindowSize base = WindowFor(bw, bh);
    RECT r = PopupStartRect(
        ui::settings::ProfileSettings(*Owner().profile, false)
            .ReadRect(ui::settings::SETTING_DISPPOS),
        DefaultCorner(Owner().window, base, Monitors(), OtherToolWindowRects()), base,
        {maximumWidth() + m.left() + m.right(), maximumHeight() + m.top() + m.bottom()});
    PlaceAt(r);
    show();
    raise();
    Render();
}

void DisplayDialog::PlaceAt(const RECT& rect) {
    // A stored rectangle of another size (or another frame) is fitted at once;
    // the display never gets smaller than its base size.
    asked_ = {rect.Width(), rect.Height()};
    int dx = 0;
    int dy = 0;
    GetFrameExtents(dx, dy);
    FitWhole(rect.Width() - dx, rect.Height() - dy);
    PlaceFittedAt(rect);
}

void DisplayDialog::FitWhole(int width, int height) {
    int bw = 0;
    int bh = 0;
    GetBaseSize(bw, bh);
    // A window trimmed to the display: its size tells the scale again. Were
    // it fitted anew, the truncated sides would give other scales each way
    // and the dots could land a pixel apart from where they were.
    if (const double one = WholeDisplayScale({width, height}, {bw, bh}); one >= 1.0) {
        ScaleX = ScaleY = one;
        ContentWidth = width;
        ContentHeight = height;
        return;
    }
    FitToSize(width, height, true);
    // The scale that the trimmed window will tell again.
    if (const double one = WholeDisplayScale({ContentWidth, ContentHeight}, {bw, bh}); one >= 1.0)
        ScaleX = ScaleY = one;
}

void DisplayDialog::OnFramed(const RECT& intended) {
    // Placed before the window manager framed it (at a start, before the
    // main window has its frame), the display was fitted with a guessed
    // frame: fitted again with the real one, the window keeps its size.
    if (Destroyed) return;
    PlaceAt(
        {intended.left, intended.top, intended.left + asked_.width, intended.top + asked_.height});
    Render();
}

void DisplayDialog::FitScaleToClient() {
    const int width = this->width();
    const int height = this->height() - TopOffset;
    if (width <= 0 || height <= 0) return;
    if (Sizing == 0 && ContentWidth <= width && ContentHeight <= height) return;
    FitWhole(width, height);
}

void DisplayDialog::OnFrameResized() {
    if (Destroyed) return;
    Sizing = 0;
    const int width = this->width();
    const int height = this->height() - TopOffset;
    // The dragged edge set the scale; the frame follows the display.
    FitWhole(width, height);
    asked_ = WindowFor(ContentWidth, ContentHeight);
    PlaceFittedAt(WindowRect());
    Render();
}

void DisplayDialog::RefreshLcd(const uint8_t* vram, int blank) {
    if (vram == nullptr || Destroyed) return;
    // Kept also during a drag: the picture after it is the latest one.
    std::memcpy(picture_.data(), vram, picture_.size());
    pictureBlank_ = blank;
    hasPicture_ = true;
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
    FitScaleToClient();
    // The display's own background, the colour of the face's LCD glass.
    back_.fill(QColor(QRgb(emu::lcd::kLcdBackground)));
    if (hasPicture_) DrawLcd(&back_, picture_.data(), pictureBlank_);
    update();
}

void DisplayDialog::DestroyWindow() {
    if (Destroyed) return;
    Destroyed = 1;
    ui::settings::ProfileSettings settings(*Owner().profile, false);
    settings.DISPPOS = WindowRect();
    settings.WriteRect(ui::settings::SETTING_DISPPOS);
    hide();
}

void DisplayDialog::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    PaintToolBarBand(painter, event->rect());
    const QRect area = event->rect().intersected(QRect(0, TopOffset, width(), height()));
    if (area.isEmpty()) return;
    // Whatever uncovered the window, it shows the last picture it was given.
    if (back_.size() != size()) Render();
    painter.drawImage(area, back_, area);
}

void DisplayDialog::resizeEvent(QResizeEvent* event) {
    ui::toolwindow::FramedToolWindow::resizeEvent(event);
    // Also while the frame is dragged: the display follows it live.
    Render();
}

void DisplayDialog::keyPressEvent(QKeyEvent* event) {
    if (ui::windowing::HandKeyToMainWindow(Owner().window, *event)) {
        event->accept();
        return;
    }
    ui::toolwindow::FramedToolWindow::keyPressEvent(event);
}

void DisplayDialog::keyReleaseEvent(QKeyEvent* event) {
    if (ui::windowing::HandKeyToMainWindow(Owner().window, *event)) {
        event->accept();
        return;
    }
    ui::toolwindow::FramedToolWindow::keyReleaseEvent(event);
}

}  // namespace kv::ui::popup
