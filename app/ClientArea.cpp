#include "app/ClientArea.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "app/CCalcrestEmulatorDlg.h"

namespace kv::app {

namespace {

POINT PointOf(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

}  // namespace

ClientArea::ClientArea(CCalcrestEmulatorDlg& owner) : QWidget(&owner), owner_(owner) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // a move off the pressed key releases it, button or not
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    owner_.PaintClient(painter, event->rect());
}

void ClientArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Not yet on the screen (being shown, minimised): the window draws when
    // it shows, or its first paint does.
    const QWindow* window = owner_.windowHandle();
    if (owner_.isVisible() && window != nullptr && window->isExposed()) owner_.OnPaint();
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) owner_.OnLButtonDown(PointOf(event));
}

void ClientArea::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) owner_.OnLButtonDblClk(PointOf(event));
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) owner_.OnLButtonUp(PointOf(event));
}

void ClientArea::mouseMoveEvent(QMouseEvent* event) { owner_.OnMouseMove(PointOf(event)); }

}  // namespace kv::app
