#include "ui/toolwindow/CCalcrestDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "ui/windowing/WindowFrame.h"

namespace kv::ui::toolwindow {

CCalcrestDialog::CCalcrestDialog(const ToolWindowOwner& owner)
    : QWidget(owner.window, Qt::Dialog), owner_(owner), commands_(owner.commands) {
    // The main window keeps the keyboard when a tool window opens: the
    // window manager is told not to hand it over.
    setAttribute(Qt::WA_ShowWithoutActivating);
}

CCalcrestDialog::~CCalcrestDialog() {
    if (filtering_) qApp->removeEventFilter(this);
}

RECT CCalcrestDialog::WindowRect() const { return ui::windowing::ToRect(frameGeometry()); }

std::vector<RECT> CCalcrestDialog::OtherToolWindowRects() const {
    std::vector<RECT> rects;
    if (owner_.window == nullptr) return rects;
    for (const CCalcrestDialog* other :
         owner_.window->findChildren<CCalcrestDialog*>(Qt::FindDirectChildrenOnly)) {
        if (other != this && other->isVisible()) rects.push_back(other->WindowRect());
    }
    return rects;
}

bool CCalcrestDialog::PostToOwner(platform::messages::UINT message,
                                  platform::messages::WPARAM wParam,
                                  platform::messages::LPARAM lParam) const {
    return platform::messages::PostMessageW(owner_.handle, message, wParam, lParam);
}

int CCalcrestDialog::SetModalState(int active, QWidget* dialog, bool query) {
    if (query) return ModalActive;
    if (active != 0 && ModalActive == 0) {
        // Taken now: the rectangle the user sees is the one to keep.
        const QRect frame = frameGeometry();
        SavedRect = isVisible() ? RECT{frame.left(), frame.top(), frame.left() + frame.width(),
                                       frame.top() + frame.height()}
                                : RECT{};
        savedSize_ = size();
    } else if (active == 0) {
        SavedRect = RECT{};
    }
    ModalActive = active;
    ModalDialog = dialog;
    // Context menus are asked for by whichever widget of the window is under
    // the pointer, so they are caught for the whole application while frozen.
    const bool filter = active != 0;
    if (filter != filtering_) {
        if (filter)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
        filtering_ = filter;
    }
    return active;
}

void CCalcrestDialog::HandFocusToModalDialog() {
    QWidget* dialog = ModalDialog;
    if (dialog == nullptr) return;
    dialog->raise();
    dialog->activateWindow();
    dialog->setFocus(Qt::ActiveWindowFocusReason);
    dialog->update();
}

void CCalcrestDialog::KeepSavedRect() {
    if (ModalActive == 0 || SavedRect.Width() <= 0 || SavedRect.Height() <= 0 || restorePending_)
        return;
    restorePending_ = true;
    // Out of the window manager's event first; a drag's steps end in one.
    QTimer::singleShot(0, this, [this] { RestoreSavedRect(); });
}

void CCalcrestDialog::RestoreSavedRect() {
    restorePending_ = false;
    if (ModalActive == 0 || SavedRect.Width() <= 0 || SavedRect.Height() <= 0) return;
    if (size() != savedSize_) resize(savedSize_);
    const QPoint corner(SavedRect.left, SavedRect.top);
    if (frameGeometry().topLeft() != corner) move(corner);
}

bool CCalcrestDialog::event(QEvent* event) {
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) KeepSavedRect();
    // Only on activation: a frozen window that loses the focus to another
    // program must not take it back for the dialog.
    if (event->type() == QEvent::WindowActivate && ModalActive != 0) HandFocusToModalDialog();
    return result;
}

bool CCalcrestDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu && ModalActive != 0 && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        HandFocusToModalDialog();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CCalcrestDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

}  // namespace kv::ui::toolwindow
