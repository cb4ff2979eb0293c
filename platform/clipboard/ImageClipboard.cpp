/*
 * Puts a picture on the system clipboard, once it is known that there is a picture and a GUI
 * application to reach the clipboard through.
 */
#include "platform/clipboard/ImageClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace kv::platform::clipboard {

bool PutImage(const QImage& image) {
    if (image.isNull() || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return false;
    clipboard->setImage(image, QClipboard::Clipboard);
    return true;
}

}  // namespace kv::platform::clipboard
