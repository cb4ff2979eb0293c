#include "platform/messagebox/MessageBoxCaption.h"

#include <QApplication>
#include <QWidget>

namespace kv::platform::messagebox {

QString MessageBoxCaption(const QWidget* parent) {
    const QWidget* top = parent != nullptr ? parent->window() : nullptr;
    while (top != nullptr && top->parentWidget() != nullptr) top = top->parentWidget()->window();
    if (top != nullptr && !top->windowTitle().isEmpty()) return top->windowTitle();
    // Without a window the display name is the program file's name.
    return QApplication::applicationDisplayName();
}

}  // namespace kv::platform::messagebox
