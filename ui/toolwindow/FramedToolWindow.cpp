#include "ui/toolwindow/FramedToolWindow.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

#include "res/app/AppPictures.h"
#include "ui/toolbar/Calcrest_ToolBar.h"
#include "ui/windowing/QtMonitorSource.h"

namespace kv::ui::toolwindow {

FramedToolWindow::FramedToolWindow(const ToolWindowOwner& owner,
                                   std::span<const ui::toolbar::ToolBarButton> buttons,
                                   int toolBarBitmap, platform::messages::UINT closedNotice)
    : CCalcrestDialog(owner),
      toolBar_(std::make_unique<ui::toolbar::Calcrest_ToolBar>(buttons, this, Commands(),
                                                               toolBarBitmap)),
      frame_(
          *this, owner.window, [this] { OnFrameResized(); },
          [this](const RECT& intended) { OnFramed(intended); }),
      closedNotice_(closedNotice) {
    // Keys typed here reach the window first: it decides which go on to the
    // main window.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

FramedToolWindow::~FramedToolWindow() = default;

void FramedToolWindow::SetUpWindow(const char* title) {
    setWindowIcon(res::app::AppIcon());
    setWindowTitle(QString::fromLatin1(title));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    toolBar_->CreateBar();
    toolBar_->SetFocusWindow(this);
    ToolBarHeight = toolBar_->BarHeight();
}

ui::windowing::FrameExtents FramedToolWindow::Extents() const {
    const QMargins m = frame_.Margins();
    return {m.left() + m.right(), m.top() + m.bottom() + ToolBarHeight};
}

void FramedToolWindow::GetFrameExtents(int& dx, int& dy) const {
    const ui::windowing::FrameExtents e = Extents();
    dx = e.dx;
    dy = e.dy;
}

void FramedToolWindow::PaintToolBarBand(QPainter& painter, const QRect& dirty) const {
    painter.fillRect(dirty.intersected(QRect(0, 0, width(), ToolBarHeight)), palette().window());
}

std::vector<ui::windowing::MonitorInfo> FramedToolWindow::Monitors() {
    return ui::windowing::QtMonitorSource().Monitors();
}

void FramedToolWindow::resizeEvent(QResizeEvent* event) {
    CCalcrestDialog::resizeEvent(event);
    toolBar_->FitToOwner();
    frame_.Resized();
    if (frame_.Sizing()) Sizing = 1;
}

void FramedToolWindow::showEvent(QShowEvent* event) {
    CCalcrestDialog::showEvent(event);
    frame_.Shown();
}

void FramedToolWindow::changeEvent(QEvent* event) {
    CCalcrestDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) frame_.StateChanged();
}

void FramedToolWindow::moveEvent(QMoveEvent* event) {
    CCalcrestDialog::moveEvent(event);
    frame_.Moved();
}

void FramedToolWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && Owner().window != nullptr)
        Owner().window->activateWindow();
    CCalcrestDialog::mousePressEvent(event);
}

void FramedToolWindow::closeEvent(QCloseEvent* event) {
    // Hidden now; the main window destroys it when the notice arrives, after
    // this handler has returned.
    event->accept();
    closedByUser_ = true;
    PostToOwner(closedNotice_);
}

}  // namespace kv::ui::toolwindow
