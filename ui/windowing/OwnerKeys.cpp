#include "OwnerKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

bool IsWindowManagerKey(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
            return true;
        default:
            return (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) != 0;
    }
}

bool IsModifierKey(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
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
