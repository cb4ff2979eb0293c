// The main window's drawing: the full redraw of strips, face and display
// into the back buffer, the display-only update the firmware asks for, and
// the paint step with its start-up work.
#include <QPainter>

#include "app/CCalcrestEmulatorDlg.h"
#include "app/ClientArea.h"
#include "app/EmulatorNames.h"
#include "app/X11FirstPicture.h"
#include "emu/companion/Companion.h"
#include "emu/face/ColorRef.h"
#include "ui/popup/DisplayDialog.h"
#include "ui/settings/ProfileSettings.h"
#include "ui/toolbar/Calcrest_ToolBar.h"

namespace kv::app {

namespace {

constexpr int kStripWidth = 2;

}  // namespace

void CCalcrestEmulatorDlg::OnPaint() {
    OnFirstShown();
    DrawPicture();
}

void CCalcrestEmulatorDlg::OnFirstShown() {
    if (!FirstPaint) return;
    setWindowTitle(BuildEmulatorTitle());
    FirstPaint = false;
    // The pop-up display opens again when it was open at the last exit.
    if (settings_->ReadInt(ui::settings::SETTING_POPUPDISP) != 0) ShowPopupDisplay(true);
    if (updateNoticeAfterShow_) {
        updateNoticeAfterShow_ = false;
        platform::messages::PostMessageW(Handle(), platform::messages::WM_EMU_UPDATE_RESULT, 0, 0);
    }
}

void CCalcrestEmulatorDlg::DrawPicture() {
    // Monitors are watched through Qt's screen signals; a change that came
    // without one is still noticed here.
    if (!monitorsSettle_.Pending() && monitorList_.MonitorsChanged()) ForgetQrPlacement();
    FitToSize(client_->width(), client_->height() - TopOffset, false);
    if (mainToolBar_) mainToolBar_->FitToOwner();
    RedrawAll();
}

void CCalcrestEmulatorDlg::RedrawAll() {
    const QSize size = client_->size();
    if (size.isEmpty()) return;
    if (back_.size() != size) back_ = QImage(size, kBackBufferFormat);
    back_.fill(palette().color(QPalette::Window));
    PaintBorderStrips(&back_);
    DrawFace(&back_, false);
    PaintLcd(&back_);
    // A key held down through the redraw still shows pressed.
    KeyRecord pressed{};
    if (PressedKey.id0 != -1 || PressedKey.id1 != -1) {
        if (FindKey(emu::face::kFindById, pressed, {}, PressedKey)) DrawKey(pressed, true);
    }
    client_->update();
}

void CCalcrestEmulatorDlg::PaintBorderStrips(QImage* dc) {
    QImage* target = dc != nullptr ? dc : ClientImage();
    if (target == nullptr || target->isNull()) return;
    const int w = target->width();
    const int h = target->height();
    QPainter painter(target);
    const QColor colour = emu::face::ColorFromColorRef(kv::emu::companion::GetBorderColor());
    painter.fillRect(QRect(0, h - kStripWidth, w, kStripWidth), colour);
    painter.fillRect(QRect(w - kStripWidth, TopOffset, kStripWidth, h - TopOffset), colour);
    if (dc == nullptr) client_->update();
}

QRect CCalcrestEmulatorDlg::PaintLcd(QImage* dc) {
    if (dc == nullptr || dc->isNull()) return {};
    const emu::host::U8Control::Vram vram = VramCopy();
    const int blank = BusyFlag ? 1 : 0;
    // The firmware refreshes the display at every key wait and busy poll,
    // mostly with the picture the window shows already: that draws nothing.
    const QRect drawn = DrawLcdIfChanged(dc, vram.data(), blank);
    // The pop-up display is handed the same picture every time, drawn here
    // or not: what it shows is its own view's to compare.
    if (PopupDisplay != nullptr) PopupDisplay->RefreshLcd(vram.data(), blank);
    return drawn;
}

platform::messages::LRESULT CCalcrestEmulatorDlg::OnEmuLcdUpdate(platform::messages::WPARAM,
                                                                 platform::messages::LPARAM) {
    ++LcdUpdateCount;
    startUpWait_.Check();
    if (back_.isNull()) return 0;
    // Only the display's rectangle goes to the screen again.
    const QRect drawn = PaintLcd(&back_);
    if (!drawn.isEmpty()) client_->update(drawn);
    return 0;
}

void CCalcrestEmulatorDlg::PaintClient(QPainter& painter, const QRect& dirty) {
    if (backgroundPicture_ && isVisible()) {
        // On the screen now: from here on the window paints for itself.
        backgroundPicture_ = false;
        app::x11::ClearBackgroundPicture(*this);
    }
    // Resized while it was off the screen: the picture is made for this size
    // first.
    if (back_.size() != client_->size()) OnPaint();
    if (back_.isNull()) {
        painter.fillRect(dirty, palette().color(QPalette::Window));
        return;
    }
    // The toolbar band belongs to the toolbar; under it lies the window colour.
    if (dirty.top() < TopOffset) {
        painter.fillRect(dirty.intersected(QRect(0, 0, width(), TopOffset)),
                         palette().color(QPalette::Window));
    }
    const QRect band =
        dirty.intersected(QRect(0, TopOffset, back_.width(), back_.height() - TopOffset));
    if (!band.isEmpty()) painter.drawImage(band, back_, band);
}

QImage* CCalcrestEmulatorDlg::ClientImage() { return back_.isNull() ? nullptr : &back_; }

void CCalcrestEmulatorDlg::ClientImageChanged() { client_->update(); }

}  // namespace kv::app
