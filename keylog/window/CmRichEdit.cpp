/*
 * Shows the key log read-only and turns its own keys into actions: ClassifyKey decides what a key
 * means, and keyPressEvent carries it out. Copy keys go through CopyKeyLog to clipboard_, while
 * drags build the same data in createMimeDataFromSelection. Shift+F10 and context-menu events meet
 * in ShowContextMenu, and font keys and menu items send their commands to commands_.
 */
#include "keylog/window/CmRichEdit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <memory>
#include <new>

#include "keylog/window/KeyLogClipboard.h"
#include "keylog/window/KeyLogCopy.h"
#include "ui/commands/CommandIds.h"
#include "ui/commands/CommandTarget.h"
#include "ui/commands/MenuBuilder.h"
#include "ui/commands/MenuTable.h"
#include "ui/toolwindow/CCalcrestDialog.h"
#include "ui/windowing/OwnerKeys.h"

namespace kv::keylog::window {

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

// The order of the tests decides. Window-manager keys come first, so an arrow key among them is
// swallowed instead of moving the caret. Navigation keys then pass with whatever modifiers they
// have, which lets Shift extend the selection. F10 needs Shift and nothing else. From the Control
// test on, other modifiers are ignored, so Ctrl+Shift+C copies too, and Ctrl+Plus works on
// keyboards where plus needs Shift.
CmRichEdit::OwnKey CmRichEdit::ClassifyKey(const QKeyEvent& event) {
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (ui::windowing::IsWindowManagerKey(event)) return OwnKey::Swallowed;
    if (key == Qt::Key_Menu) return OwnKey::ContextMenuKey;
    if (IsNavigationKey(key)) return OwnKey::Navigation;
    if (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier) return OwnKey::ContextMenu;
    if (!(modifiers & Qt::ControlModifier)) return OwnKey::None;
    switch (key) {
        case Qt::Key_C:
        case Qt::Key_Insert:
            return OwnKey::Copy;
        case Qt::Key_A:
            return OwnKey::SelectAll;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return OwnKey::FontLarger;
        case Qt::Key_Minus:
            return OwnKey::FontSmaller;
        default:
            return OwnKey::None;
    }
}

CmRichEdit::CmRichEdit(ui::commands::CommandTarget& commands, QWidget* parent)
    : QTextEdit(parent), commands_(commands), clipboard_(&KeyLogClipboard::System()) {
    setReadOnly(true);
    // Must follow setReadOnly, which sets interaction flags of its own; this call adds selection
    // by keyboard, on which the navigation keys depend.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // With undo on, the document would record an undo step for appended keys, and clearing the log
    // would keep the old text in memory.
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CmRichEdit::CopySelection() { CopyKeyLog(*this, *clipboard_); }

void CmRichEdit::keyPressEvent(QKeyEvent* event) {
    const OwnKey own = ClassifyKey(*event);
    if (own == OwnKey::ContextMenuKey) {
        event->ignore();  // the menu key's context-menu request follows
        return;
    }
    // The calculator's keys are the main window's before they get here;
    // any that still arrive go nowhere, as the text is read-only.
    event->accept();
    switch (own) {
        // Navigation is the one case handed to the base class, so its own copy key handling is not
        // reached from here and cannot put other types on the clipboard.
        case OwnKey::Navigation:
            QTextEdit::keyPressEvent(event);
            break;
        case OwnKey::ContextMenu:
            ShowContextMenu(viewport()->mapToGlobal(QPoint(0, 0)));
            break;
        case OwnKey::Copy:
            CopySelection();
            break;
        case OwnKey::SelectAll:
            selectAll();
            break;
        case OwnKey::FontLarger:
            // The font buttons take no focus; these keys reach them.
            commands_.OnCommand(ui::commands::ID_KEYLOG_FONTLARGER);
            break;
        case OwnKey::FontSmaller:
            commands_.OnCommand(ui::commands::ID_KEYLOG_FONTSMALLER);
            break;
        case OwnKey::ContextMenuKey:
        case OwnKey::Swallowed:
        case OwnKey::None:
            break;
    }
}

void CmRichEdit::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // A keyboard request has no click point, so the menu opens at the text's top left corner, as
    // it does for Shift+F10.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard
                          ? viewport()->mapToGlobal(QPoint(0, 0))
                          : event->globalPos();
    ShowContextMenu(at);
}

// A null cast means the text sits in some other kind of window, and nothing is blocked. While
// ModalActive is nonzero the result is true even if GetModalDialog gives no dialog to activate, so
// the menu stays shut.
bool CmRichEdit::HandOverToModalDialog() {
    auto* log = dynamic_cast<ui::toolwindow::CCalcrestDialog*>(window());
    if (log == nullptr || log->ModalActive == 0) return false;
    if (QWidget* dialog = log->GetModalDialog()) {
        dialog->activateWindow();
        dialog->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void CmRichEdit::ShowContextMenu(const QPoint& globalPos) {
    // A frozen key log never sees a context-menu event; Shift+F10 gets here.
    if (HandOverToModalDialog()) return;
    // The menu belongs to this function: exec returns once it is closed, and the unique_ptr then
    // deletes it. The callback captures this, so it must not outlive the edit.
    const std::unique_ptr<QMenu> menu(ui::commands::BuildMenu(
        ui::commands::KeyLogPopupMenu(), commands_,
        [this](QMenu* m) { ui::commands::UpdateMenuItems(*m, commands_); }, nullptr));
    menu->exec(globalPos);
}

// Drags and the X11 selection take their data from here.
QMimeData* CmRichEdit::createMimeDataFromSelection() const {
    try {
        // Qt takes ownership of the returned object, hence release(). This path bypasses
        // clipboard_ and CopyKeyLog, so a failure here shows no message.
        return KeyLogMimeData(ExportSelection(*this)).release();
    } catch (const std::bad_alloc&) {
        return new QMimeData;  // an empty drag rather than an exception through Qt
    }
}

}  // namespace kv::keylog::window
