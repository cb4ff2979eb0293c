#include "CmRichEdit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <new>

#include "CommandIds.h"
#include "CommandTarget.h"
#include "KeyLogClipboard.h"
#include "KeyLogCopy.h"
#include "KeylogEditor.h"

namespace {

bool IsNavigationKey(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_End:
        case Qt::Key_Home:
            return true;
        default:
            return false;
    }
}

}  // namespace

CmRichEdit::CmRichEdit(CommandTarget& commands, QWidget* parent)
    : QTextEdit(parent), commands_(commands), clipboard_(&keylog::KeyLogClipboard::System()) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CmRichEdit::CopySelection() { keylog::CopyKeyLog(*this, *clipboard_); }

void CmRichEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (key == Qt::Key_Menu && !(modifiers & Qt::AltModifier)) {
        event->ignore();  // the menu key's context-menu request follows
        return;
    }
    event->accept();
    if (modifiers & Qt::AltModifier) return;
    if (IsNavigationKey(key)) {
        QTextEdit::keyPressEvent(event);
    } else if (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
        ShowContextMenu(viewport()->mapToGlobal(QPoint(0, 0)));
    } else if (modifiers & Qt::ControlModifier) {
        if (key == Qt::Key_C || key == Qt::Key_Insert) {
            CopySelection();
        } else if (key == Qt::Key_A) {
            selectAll();
        }
    }
}

void CmRichEdit::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard
                          ? viewport()->mapToGlobal(QPoint(0, 0))
                          : event->globalPos();
    ShowContextMenu(at);
}

bool CmRichEdit::HandOverToModalDialog() {
    auto* log = dynamic_cast<KeylogEditor*>(parentWidget());
    if (log == nullptr || log->ModalActive == 0) return false;
    if (QWidget* dialog = log->ModalDialog) {
        dialog->activateWindow();
        dialog->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void CmRichEdit::ShowContextMenu(const QPoint& globalPos) {
    if (HandOverToModalDialog()) return;
    QMenu menu(this);
    const struct {
        const char* text;
        int id;
    } items[] = {{"&Copy", ID_POPUP_COPY},
                 {"&Select All", ID_POPUP_SELECTALL},
                 {nullptr, 0},
                 {"Clear &All", ID_POPUP_CLEARALL}};
    for (const auto& item : items) {
        if (item.text == nullptr) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromUtf8(item.text));
        action->setData(item.id);
        action->setEnabled(commands_.HandlesCommand(item.id));
    }
    // The command runs once the menu has closed, as a posted command would.
    if (QAction* chosen = menu.exec(globalPos)) commands_.OnCommand(chosen->data().toInt());
}

// Drags and the X11 selection take their data from here.
QMimeData* CmRichEdit::createMimeDataFromSelection() const {
    try {
        return keylog::KeyLogMimeData(keylog::ExportSelection(*this)).release();
    } catch (const std::bad_alloc&) {
        return new QMimeData;  // an empty drag rather than an exception through Qt
    }
}
