// The main window's size and place. The window follows the face: a drag of
// the frame keeps the face's proportions (the window manager is asked to, on
// X11) and the window is trimmed to the face when the drag ends; Normal
// shows the face at half size, also the smallest size; Fit makes it as large
// as the work area of its monitor allows. At start the window opens at the
// rectangle of the last exit, on the monitor that shows it. The monitors are
// watched: once a change of them has settled, the largest window follows
// the desktop and the QR-code window's stored place is forgotten.
//
// A window rectangle is the frame's (title and borders included); Qt sets
// the client area, so the frame's margins are added and taken off here. They
// are known once the window manager has framed the window, or earlier when
// it answers the program's question before the window is mapped; without
// them the client area stands at the frame's place, and the placement is
// made again as soon as the frame is there and keeps still.
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include "app/CCalcrestEmulatorDlg.h"
#include "app/ClientArea.h"
#include "ui/commands/CommandIds.h"
#include "ui/qr/QRDialog.h"
#include "ui/settings/ProfileSettings.h"
#include "ui/toolbar/Calcrest_ToolBar.h"
#include "ui/windowing/WindowFrame.h"
#include "ui/windowing/WindowGeometry.h"
#include "ui/windowing/X11Window.h"

namespace kv::app {

namespace {

// Normal: half the face, also the smallest the window gets.
constexpr double kSmallestScale = 0.5;

}  // namespace

QMargins CCalcrestEmulatorDlg::FrameMargins() const {
    const QMargins framed = ui::windowing::WindowFrameMargins(*this);
    return framed.isNull() ? announcedFrame_ : framed;
}

RECT CCalcrestEmulatorDlg::WindowRect() const {
    if (ui::windowing::WindowFrameMargins(*this).isNull())
        return ui::windowing::ToRect(geometry().marginsAdded(announcedFrame_));
    return ui::windowing::ToRect(frameGeometry());
}

void CCalcrestEmulatorDlg::GetFrameExtents(int& dx, int& dy) const {
    const QMargins m = FrameMargins();
    const int band = isVisible() ? menuBar_->height() : menuBar_->sizeHint().height();
    dx = m.left() + m.right();
    dy = m.top() + m.bottom() + band + TopOffset;
}

ui::windowing::WindowSize CCalcrestEmulatorDlg::FaceSize() {
    ui::windowing::WindowSize face;
    GetBaseSize(face.width, face.height);
    return face;
}

void CCalcrestEmulatorDlg::SetWindowRect(const RECT& rect) {
    const QMargins m = FrameMargins();
    intendedFrame_ = rect;
    marginsAtLastPlacement_ = m;
    setGeometry(ui::windowing::ClientRectForFrame(rect, m));
    ApplySizeLimits();
}

void CCalcrestEmulatorDlg::ApplySizeLimits() {
    const ui::windowing::WindowSize face = FaceSize();
    if (face.width <= 0 || face.height <= 0) return;
    int dx = 0;
    int dy = 0;
    GetFrameExtents(dx, dy);
    const QMargins m = FrameMargins();
    const int frameWidth = m.left() + m.right();
    const int frameHeight = m.top() + m.bottom();
    const ui::windowing::WindowSize normal = ui::windowing::NormalWindowSize(face, {dx, dy});
    const QScreen* shown = screen();
    const QSize desktop =
        shown != nullptr ? shown->virtualSize() : QSize(normal.width, normal.height);
    const ui::windowing::WindowSize largest =
        ui::windowing::AspectMaxTrackSize({std::max(desktop.width() + frameWidth, normal.width),
                                           std::max(desktop.height() + frameHeight, normal.height)},
                                          face, {dx, dy});
    setMinimumSize(normal.width - frameWidth, normal.height - frameHeight);
    setMaximumSize(largest.width - frameWidth, largest.height - frameHeight);
    // The face in the window is (int)(size x scale) in each dimension, so its
    // proportions may differ from the face bitmap's by two pixels; the hints
    // allow that much, or the window manager would fight every trim.
    ui::windowing::x11::SetAspectHints(*this, face.width - 2, face.height, face.width,
                                       face.height - 2, 0, dy - frameHeight);
}

void CCalcrestEmulatorDlg::FitWindowToFace(int force) {
    int dx = 0;
    int dy = 0;
    GetFrameExtents(dx, dy);
    const RECT w = WindowRect();
    const int width = w.Width() - dx;
    const int height = w.Height() - dy;
    // The face drawn live during a drag may fill the window with two scales;
    // a forced fit still gives it one.
    const bool oneScale = force == 0 || ScaleX == ScaleY;
    if (width == ContentWidth && height == ContentHeight && oneScale) return;
    // A window that already shows the face at one scale keeps its size: the
    // trim after every move would otherwise take the smaller of two
    // truncated scales and lose a pixel or two each time.
    if (const double one = force != 0 ? ui::windowing::OneScaleFor({width, height}, FaceSize()) : 0;
        one >= kSmallestScale) {
        ScaleX = ScaleY = one;
        ContentWidth = width;
        ContentHeight = height;
        return;
    }
    FitToSize(width, height, force != 0);
    if (Sizing != 0) return;  // the user is still dragging: the scales follow, the frame stays
    if (!FitInProgress) {
        FitInProgress = true;
        SetWindowRect({w.left, w.top, w.left + ContentWidth + dx, w.top + ContentHeight + dy});
    }
    FitInProgress = false;
}

void CCalcrestEmulatorDlg::OnSize() {
    if (settings_->SIZE_MAXZOOM != 0) {
        settings_->SIZE_MAXZOOM = 0;
        settings_->WriteSetting(ui::settings::SETTING_SIZE_MAXZOOM);
    }
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) return;
    // Not during a drag, nor before the window has its frame and its place.
    if (Sizing != 0 || placementPending_) return;
    FitWindowToFace(0);
    RedrawAll();
}

void CCalcrestEmulatorDlg::OnWindowMovedOrResized() {
    if (!isVisible() || placing_) return;
    // A change the program asked for comes back with the rectangle it asked
    // for; any other is the user's (or the window manager's) until it ends.
    // The moves while the window manager frames a new window are its own.
    if (WindowRect() != intendedFrame_ && FrameMargins() == marginsAtLastPlacement_ &&
        !placementPending_) {
        Sizing = 1;
    }
    moveSizeEnd_.Poke();
}

void CCalcrestEmulatorDlg::OnMoveSizeQuiet() {
    if (FrameMargins() != marginsAtLastPlacement_) {
        // The window manager has framed the window (or reframed it): place it
        // again with the real frame.
        Sizing = 0;
        if (placementPending_) {
            RestorePlacement(startRect_);
        } else {
            SetWindowRect(intendedFrame_);
        }
        moveSizeEnd_.Poke();  // settled once the frame keeps still
        return;
    }
    if (placementPending_) {
        placementPending_ = false;
        // The window manager may have framed the client placed before the
        // frame was known around it where it stood, the frame reaching off
        // the work area: the window opens wholly on it.
        RECT now = WindowRect();
        monitorList_.RefreshMonitors();
        if (ui::windowing::KeepOnMonitors(now, monitorList_.Monitors())) {
            SetWindowRect(now);
            moveSizeEnd_.Poke();
            return;
        }
    }
    if (Sizing != 0 || WindowRect() != intendedFrame_) OnExitSizeMove();
}

void CCalcrestEmulatorDlg::OnExitSizeMove() {
    Sizing = 0;
    PaintBorderStrips(nullptr);
    intendedFrame_ = WindowRect();
    FitWindowToFace(1);
    RedrawAll();
    if (mainToolBar_) mainToolBar_->FitToOwner();
    if (settings_->SIZE_MAXZOOM == 0) {
        settings_->M_DISPPOS = intendedFrame_;
        settings_->WriteRect(ui::settings::SETTING_M_DISPPOS);
    }
}

void CCalcrestEmulatorDlg::OnSizeNormal() {
    if (windowState() & Qt::WindowMaximized) {
        // Normal again once the window is restored.
        showNormal();
        QTimer::singleShot(0, this, [this] { OnCommand(ui::commands::ID_TOOLBAR_NORMAL); });
        return;
    }
    const ui::windowing::WindowSize face = FaceSize();
    const RECT w = WindowRect();
    int dx = 0;
    int dy = 0;
    GetFrameExtents(dx, dy);
    const ui::windowing::WindowSize normal = ui::windowing::NormalWindowSize(face, {dx, dy});
    settings_->M_DISPPOS = {w.left, w.top, w.left + normal.width, w.top + normal.height};
    settings_->WriteRect(ui::settings::SETTING_M_DISPPOS);
    FitToSize(face.width / 2, face.height / 2, false);
    SetWindowRect(settings_->M_DISPPOS);
    show();
    raise();
    settings_->M_DISPPOS = WindowRect();
    settings_->WriteRect(ui::settings::SETTING_M_DISPPOS);
    settings_->SIZE_MAXZOOM = 0;
    settings_->WriteSetting(ui::settings::SETTING_SIZE_MAXZOOM);
    QTimer::singleShot(0, this, [this] { OnPaint(); });
}

void CCalcrestEmulatorDlg::OnSizeFit() {
    monitorList_.RefreshMonitors();
    const RECT w = WindowRect();
    RECT area{};
    const auto& monitors = monitorList_.Monitors();
    if (!ui::windowing::WorkAreaFor(monitors, w, area))
        monitorList_.GetWorkAreaAt(area, w.left, w.top);
    if (area.Width() <= 0 || area.Height() <= 0) return;
    int dx = 0;
    int dy = 0;
    GetFrameExtents(dx, dy);
    const ui::windowing::WindowSize request = ui::windowing::FitRequest(area, FaceSize(), {dx, dy});
    FitToSize(request.width, request.height, false);
    SetWindowRect({area.left + 1, area.top, area.left + 1 + ContentWidth + dx,
                   area.top + ContentHeight + dy});
    show();
    raise();
    if (mainToolBar_) mainToolBar_->FitToOwner();
    QTimer::singleShot(0, this, [this] { OnPaint(); });
}

void CCalcrestEmulatorDlg::RestorePlacement(const RECT& stored) {
    monitorList_.RefreshMonitors();
    int dx = 0;
    int dy = 0;
    GetFrameExtents(dx, dy);
    const RECT rect = ui::windowing::PlaceStoredRect(
        stored, ui::windowing::NormalWindowSize(FaceSize(), {dx, dy}), monitorList_.Monitors());
    placing_ = true;
    SetWindowRect(rect);
    placing_ = false;
    // A stored rectangle cut to its work area may have lost the face's
    // proportions: the face is fitted to it as after any resize.
    FitToSize(rect.Width() - dx, rect.Height() - dy, false);
    if (isVisible()) FitWindowToFace(0);
}

void CCalcrestEmulatorDlg::ForgetQrPlacement() {
    // Monitors came, went or moved: the QR-code window's place is stale. An
    // open window goes beside the main window again, a closed one will open
    // there.
    if (QrWindow != nullptr) {
        QrWindow->ResetQrPlacement();
        return;
    }
    settings_->QRPOS = {};
    settings_->WriteRect(ui::settings::SETTING_QRPOS);
}

void CCalcrestEmulatorDlg::WatchMonitors() {
    auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, [this] { monitorsSettle_.Poke(); });
        connect(screen, &QScreen::availableGeometryChanged, this,
                [this] { monitorsSettle_.Poke(); });
    };
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        monitorsSettle_.Poke();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { monitorsSettle_.Poke(); });
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this,
            [this] { monitorsSettle_.Poke(); });
}

void CCalcrestEmulatorDlg::OnMonitorsChanged() {
    if (!monitorList_.MonitorsChanged()) return;
    ForgetQrPlacement();
    ApplySizeLimits();  // the largest window follows the desktop
    if (isVisible()) OnPaint();
}

}  // namespace kv::app
