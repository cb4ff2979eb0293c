#include "ui/windowing/OwnerKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kv::ui::windowing {

namespace {

// Alt, AltGr, Meta and Super: the window manager's own.
bool IsWindowManagerModifier(int key) {
    switch (key) {
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool IsWindowManagerKey(const QKeyEvent& key) {
    return IsWindowManagerModifier(key.key()) ||
           (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) != 0;
}

bool IsModifierKey(const QKeyEvent& key) {
    return key.key() == Qt::Key_Shift || key.key() == Qt::Key_Control ||
           IsWindowManagerModifier(key.key());
}

bool HandKeyToMainWindow(QWidget* mainWindow, const QKeyEvent& key) {
    if (mainWindow == nullptr || IsWindowManagerKey(key)) return false;
    mainWindow->activateWindow();
    // The main window takes every key aimed at one of its own widgets.
    QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                   key.nativeVirtualKey(), key.nativeModifiers(), key.text(), key.isAutoRepeat(),
                   static_cast<quint16>(key.count()));
    QApplication::sendEvent(mainWindow, &copy);
    return true;
}

}  // namespace kv::ui::windowing
