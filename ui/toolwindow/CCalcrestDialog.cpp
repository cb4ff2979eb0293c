#include "CCalcrestDialog.h"

#include <QApplication>
#include <QKeyEvent>

CCalcrestDialog::CCalcrestDialog(const ToolWindowOwner& owner)
    : QWidget(owner.window, Qt::Dialog), owner_(owner), commands_(owner.commands) {}

CCalcrestDialog::~CCalcrestDialog() {
    if (filtering_) qApp->removeEventFilter(this);
}

bool CCalcrestDialog::PostToOwner(platform::UINT message, platform::WPARAM wParam,
                                  platform::LPARAM lParam) const {
    return platform::PostMessageW(owner_.handle, message, wParam, lParam);
}

int CCalcrestDialog::SetModalState(int active, QWidget* dialog, bool query) {
    if (query) return ModalActive;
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

bool CCalcrestDialog::event(QEvent* event) {
    const bool result = QWidget::event(event);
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
