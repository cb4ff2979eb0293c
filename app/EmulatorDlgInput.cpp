// The main window's mouse and keyboard: keys of the face shown pressed and
// released, a pressed key handed to the key log and then to the key queue,
// or the reset key resetting the calculator; Ctrl+C / Ctrl+Insert capture.
// While no menu is open, every key of the window comes here first, whichever
// of its widgets holds the focus, and so do the keys of a tool window that
// are not the tool window's own.
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

#include "app/CCalcrestEmulatorDlg.h"
#include "app/ClientArea.h"
#include "calcrest_t2/include/CalcrestVirtualKeys.h"
#include "emu/companion/Companion.h"
#include "platform/pckeys/PcKeys.h"
#include "ui/toolwindow/CCalcrestDialog.h"

namespace kv::app {

namespace {

constexpr int32_t kVkC = calcrest::vk::LetterA + ('C' - 'A');

}  // namespace

void CCalcrestEmulatorDlg::PostPressedKey() {
    if (IsNoKey(PressedKey)) return;
    const KeyId key = PressedKey;
    AppendKeyLog(key.id0, key.id1);
    if (kv::emu::companion::IsResetKey(key.id0, key.id1)) {
        ResetAll();  // the reset key itself is never queued
        return;
    }
    PushKey(key.id0, key.id1);  // a full queue drops the key
}

void CCalcrestEmulatorDlg::PressKeyAtPoint(POINT point) {
    if (PressKey(&point, nullptr)) PostPressedKey();
}

void CCalcrestEmulatorDlg::PressKeyById(KeyId key) {
    if (PressKey(nullptr, &key)) PostPressedKey();
}

void CCalcrestEmulatorDlg::OnLButtonDown(POINT point) { PressKeyAtPoint(point); }

void CCalcrestEmulatorDlg::OnLButtonDblClk(POINT point) { PressKeyAtPoint(point); }

void CCalcrestEmulatorDlg::OnLButtonUp(POINT) { ReleaseKey(); }

void CCalcrestEmulatorDlg::OnMouseMove(POINT point) {
    if (IsNoKey(PressedKey)) return;
    if (!IsOnPressedKey(point)) ReleaseKey();
}

void CCalcrestEmulatorDlg::OnKeyDown(int32_t virtualKey) {
    if (virtualKey == calcrest::vk::Control) CtrlDown = 1;
    if (CtrlDown != 0 && (virtualKey == kVkC || virtualKey == calcrest::vk::Insert))
        CaptureScreen();
    KeyId key{-1, -1};
    if (kv::emu::companion::TranslatePcKey(0, virtualKey, key)) PressKeyById(key);
}

void CCalcrestEmulatorDlg::OnChar(int32_t character) {
    KeyId key{-1, -1};
    if (kv::emu::companion::TranslatePcKey(character, 0, key)) PressKeyById(key);
}

void CCalcrestEmulatorDlg::OnKeyUp(int32_t) {
    CtrlDown = 0;
    ReleaseKey();
}

void CCalcrestEmulatorDlg::OnActivate() {
    if (KeyLogBusy == 0) ReleaseKey();
    client_->setFocus(Qt::ActiveWindowFocusReason);
}

void CCalcrestEmulatorDlg::HandleKeyEvent(QKeyEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        // A held key repeats as release-press pairs; only the real release counts.
        if (!event->isAutoRepeat())
            OnKeyUp(platform::pckeys::VirtualKeyOf(event->key(), event->modifiers()));
        return;
    }
    for (const platform::pckeys::PcKeyInput& input : platform::pckeys::PcKeyInputs(*event)) {
        if (input.character == 0)
            OnKeyDown(input.virtualKey);
        else
            OnChar(input.character);
    }
}

bool CCalcrestEmulatorDlg::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || forwardingKey_ ||
        !watched->isWidgetType()) {
        return QWidget::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    QWidget* target = static_cast<QWidget*>(watched)->window();
    if (target != this) {
        // A tool window's key is the calculator's unless the window keeps it
        // (the key log's copy, select all, caret keys, ...). A modal dialog
        // keeps all of its keys, and the windows it blocks get none.
        auto* tool = qobject_cast<ui::toolwindow::CCalcrestDialog*>(target);
        if (tool == nullptr || tool->parentWidget() != this || tool->KeepsKey(*key) ||
            QApplication::activePopupWidget() != nullptr)
            return QWidget::eventFilter(watched, event);
        HandleKeyEvent(key);
        return true;
    }
    // An open menu keeps its keys, and Alt with a letter opens a menu.
    if (QApplication::activePopupWidget() != nullptr || (key->modifiers() & Qt::AltModifier))
        return QWidget::eventFilter(watched, event);
    if (watched == menuBar_ && type == QEvent::KeyPress) {
        // Esc in a menu leaves the menu bar holding the keyboard; let it go,
        // so that it hands the focus back, before the key goes on.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        forwardingKey_ = true;
        QApplication::sendEvent(menuBar_, &escape);
        forwardingKey_ = false;
    }
    HandleKeyEvent(key);
    return true;
}

void CCalcrestEmulatorDlg::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) OnActivate();
}

}  // namespace kv::app
