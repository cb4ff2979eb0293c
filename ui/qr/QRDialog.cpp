#include "ui/qr/QRDialog.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <cstring>

#include "emu/display/DisplayManager.h"
#include "platform/codepage/Codepage.h"
#include "platform/urlopen/UrlOpener.h"
#include "ui/commands/CommandIds.h"
#include "ui/qr/QrPictureImage.h"
#include "ui/qr/QrZoom.h"
#include "ui/settings/ProfileSettings.h"
#include "ui/toolbar/ToolBarButton.h"
#include "ui/windowing/OwnerKeys.h"
#include "ui/windowing/WindowFrame.h"

namespace kv::ui::qr {

namespace {

// String 117.
const char* const kTitle = "QR Code Display";

ui::windowing::WindowSize LargestScreen() {
    ui::windowing::WindowSize largest;
    for (const QScreen* screen : QGuiApplication::screens()) {
        largest.width = std::max(largest.width, screen->geometry().width());
        largest.height = std::max(largest.height, screen->geometry().height());
    }
    return largest;
}

}  // namespace

QRDialog::QRDialog(const ui::toolwindow::ToolWindowOwner& owner)
    : ui::toolwindow::FramedToolWindow(owner, ui::toolbar::QrToolBarButtons(),
                                       ui::commands::IDR_TOOLBAR_QR,
                                       platform::messages::WM_EMU_QR_CLOSED),
      Zoom(ZoomFromSetting(ui::settings::ProfileSettings(*owner.profile, false)
                               .ReadInt(ui::settings::SETTING_QR_ZOOM),
                           LargestScreen())) {
    Commands().SetHandler(ui::commands::ID_QR_NORMAL, [this] { OnQrNormal(); });
    Commands().SetHandler(ui::commands::ID_QR_FIT, [this] { OnQrFit(); });
    Commands().SetHandler(ui::commands::ID_QR_CAPTURE, [this] { OnQrCapture(); });
    picture_ = QrPictureImage(PictureVram.data(), Kind);
}

QRDialog::~QRDialog() { DestroyWindow(); }

void QRDialog::AddShortcuts() {
    const struct {
        QKeySequence keys;
        void (QRDialog::*run)();
    } shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_1), &QRDialog::OnQrNormal},
        {QKeySequence(Qt::CTRL | Qt::Key_F), &QRDialog::OnQrFit},
        {QKeySequence(Qt::CTRL | Qt::Key_C), &QRDialog::OnQrCapture},
        {QKeySequence(Qt::CTRL | Qt::Key_O), &QRDialog::OpenLink},
    };
    for (const auto& s : shortcuts) {
        auto* action = new QAction(this);
        action->setShortcut(s.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, run = s.run] { (this->*run)(); });
        addAction(action);
    }
}

void QRDialog::Create() {
    Closing = false;
    SetUpWindow(kTitle);
    AddShortcuts();
    ApplySizeLimits();
    const RECT stored = ui::settings::ProfileSettings(*Owner().profile, false)
                            .ReadRect(ui::settings::SETTING_QRPOS);
    // At the zoom the last QR window had (QR_ZOOM): at the place it had
    // in this run, else beside the main window.
    if (stored == RECT{}) {
        ResetQrPlacement();
    } else {
        PlaceAtZoom(stored);
    }
    show();
    raise();
}

void QRDialog::ApplySizeLimits() {
    // From the zoom-1 window to the largest square picture the screens allow.
    const int side = Side();
    const ui::windowing::WindowSize smallest = FittedWindow(side, 1, {0, ToolBarHeight});
    const ui::windowing::WindowSize largest =
        FittedWindow(side, LargestZoom(LargestScreen()), {0, ToolBarHeight});
    setMinimumSize(smallest.width, smallest.height);
    setMaximumSize(std::max(largest.width, smallest.width),
                   std::max(largest.height, smallest.height));
}

void QRDialog::SetWindowRect(const RECT& rect) {
    ApplySizeLimits();
    Frame().SetFrameRect(rect);
}

void QRDialog::PlaceAtZoom(const RECT& rect) {
    // A stored zoom too large for every screen gets the largest one.
    Zoom = std::clamp(Zoom, 1, LargestZoom(LargestScreen()));
    const ui::windowing::WindowSize fitted = FittedWindow(Side(), Zoom, Extents());
    RECT r{rect.left, rect.top, 0, 0};
    r.right = static_cast<int>(std::min<int64_t>(int64_t{r.left} + fitted.width, INT32_MAX));
    r.bottom = static_cast<int>(std::min<int64_t>(int64_t{r.top} + fitted.height, INT32_MAX));
    ui::windowing::KeepOnMonitors(r, Monitors());
    SetWindowRect(r);
    update();
}

void QRDialog::OnFramed(const RECT& intended) {
    // Placed with a guessed frame: square to the picture with the real one.
    if (Closing) return;
    PlaceAtZoom(intended);
}

void QRDialog::FitWindowToZoom() {
    const RECT now = WindowRect();
    const ui::windowing::WindowSize fitted = FittedWindow(Side(), Zoom, Extents());
    SetWindowRect({now.left, now.top, now.left + fitted.width, now.top + fitted.height});
    update();
}

void QRDialog::ResetQrPlacement() {
    if (Closing) return;
    const QWidget* main = Owner().window;
    const RECT mainRect = main != nullptr ? ui::windowing::ToRect(main->frameGeometry()) : RECT{};
    const std::vector<ui::windowing::MonitorInfo> monitors = Monitors();
    RECT area{};
    if (!ui::windowing::WorkAreaFor(monitors, mainRect, area)) area = mainRect;
    PlaceAtZoom(DefaultQrRect(mainRect, area, Side(), Zoom, Extents(), ToolBarHeight,
                              OtherToolWindowRects()));
}

void QRDialog::SetQrContent(int32_t kind, std::string_view text) {
    const int sideBefore = Side();
    Kind = kind;
    // The window opens before the kind is known: square to the picture of
    // this kind at the same zoom.
    if (Side() != sideBefore && !Closing && isVisible()) FitWindowToZoom();
    // The firmware's bytes in the product's one code page, whatever the
    // locale of the machine.
    LinkText = QString::fromStdU16String(platform::codepage::AnsiToWide(text));
}

void QRDialog::ShowQrPicture(const uint8_t* vram, bool blank) {
    if (Closing || Sizing != 0 || vram == nullptr) return;
    std::memcpy(PictureVram.data(), vram, PictureVram.size());
    pictureBlank_ = blank;
    picture_ = QrPictureImage(PictureVram.data(), Kind, pictureBlank_);
    update();
}

void QRDialog::OnQrNormal() {
    if (Closing) return;
    Zoom = 1;
    FitWindowToZoom();
}

void QRDialog::OnQrFit() {
    if (Closing) return;
    const RECT now = WindowRect();
    RECT area{};
    if (!ui::windowing::WorkAreaFor(Monitors(), now, area)) return;
    Zoom = std::min(ZoomToFitWorkArea(area, Extents(), Side(), Zoom), LargestZoom(LargestScreen()));
    const ui::windowing::WindowSize fitted = FittedWindow(Side(), Zoom, Extents());
    SetWindowRect({area.left, area.top, area.left + fitted.width, area.top + fitted.height});
    update();
}

void QRDialog::OnQrCapture() {
    if (Closing) return;
    const QImage capture = QrCaptureImage(picture_, Zoom);
    if (capture.isNull()) return;
    emu::display::CopyBitmapToClipboard(&capture, capture.width(), capture.height());
}

void QRDialog::OpenLink() {
    // Queued, with the main window as the message's parent: a refusal shows
    // a message box with a loop of its own, and the window must not be on
    // the stack when the main window destroys it meanwhile.
    QPointer<QWidget> main = Owner().window;
    const QString link = LinkText;
    QObject* context = main != nullptr ? static_cast<QObject*>(main.data()) : qApp;
    QMetaObject::invokeMethod(
        context, [link, main] { platform::urlopen::UrlOpener::OpenWebAddress(link, main.data()); },
        Qt::QueuedConnection);
}

void QRDialog::OnFrameResized() {
    if (Closing) return;
    Sizing = 0;
    const int side = Side();
    const int width = this->width() - 2 * kQrMargin;
    const int height = this->height() - ToolBarHeight - 2 * kQrMargin;
    Zoom = std::min(ZoomAfterResize(width, height, side, Zoom), LargestZoom(LargestScreen()));
    FitWindowToZoom();
}

void QRDialog::DestroyWindow() {
    if (Closing) return;
    Closing = true;
    ui::settings::ProfileSettings settings(*Owner().profile, false);
    settings.QR_ZOOM = Zoom;
    settings.WriteSetting(ui::settings::SETTING_QR_ZOOM);
    settings.QRPOS = WindowRect();
    settings.WriteRect(ui::settings::SETTING_QRPOS);
    hide();
}

void QRDialog::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    PaintToolBarBand(painter, event->rect());
    const QRect field(0, ToolBarHeight, width(), height() - ToolBarHeight);
    painter.fillRect(event->rect().intersected(field), Qt::white);
    // Nothing but the white field while the frame is dragged.
    if (Closing || Sizing != 0 || picture_.isNull()) return;
    const int s = picture_.width() * Zoom;
    painter.drawImage(QRect(kQrMargin, ToolBarHeight + kQrMargin, s, s), picture_);
}

void QRDialog::resizeEvent(QResizeEvent* event) {
    ui::toolwindow::FramedToolWindow::resizeEvent(event);
    update();
}

void QRDialog::keyPressEvent(QKeyEvent* event) {
    // The window takes the keyboard focus so that its shortcuts work. The
    // first other key typed here makes the main window active, which takes
    // the keys that follow; Enter and Esc do nothing more.
    QWidget* main = Owner().window;
    if (main != nullptr && !ui::windowing::IsWindowManagerKey(*event) &&
        !ui::windowing::IsModifierKey(*event)) {
        main->activateWindow();
        event->accept();
        return;
    }
    ui::toolwindow::FramedToolWindow::keyPressEvent(event);
}

void QRDialog::mousePressEvent(QMouseEvent* event) {
    // A left click on the white field opens the link.
    if (event->button() == Qt::LeftButton && event->position().y() >= ToolBarHeight) OpenLink();
    ui::toolwindow::FramedToolWindow::mousePressEvent(event);
}

}  // namespace kv::ui::qr
