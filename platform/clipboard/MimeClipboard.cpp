#include "platform/clipboard/MimeClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kv::platform::clipboard {

bool PutMimeData(std::unique_ptr<QMimeData> data) {
    if (!data || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return false;
    const QMimeData* placed = data.get();
    clipboard->setMimeData(data.release(), QClipboard::Clipboard);
    // The clipboard gives back what it holds: our data only when it became
    // the owner (on X11 another client may keep the selection).
    return clipboard->mimeData(QClipboard::Clipboard) == placed;
}

}  // namespace kv::platform::clipboard
