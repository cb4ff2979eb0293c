/*
 * Builds the text for an error code, puts the reason before it and shows a modal box.
 */
#include "app/ErrorBox.h"

#include <QMessageBox>
#include <QString>
#include <cstring>

namespace kv::app {

void ShowErrorBox(int code, int systemError, const QString& reason) {
    QString text;
    if (code == kErrorAccessDenied) {
        text = QString::fromLocal8Bit(std::strerror(systemError));
    } else {
        // Eight hex digits, zero-filled: code 8 gives 0x00000008. The cast keeps a negative code
        // from printing a minus sign.
        text = QStringLiteral("%1\n 0x%2")
                   .arg(QStringLiteral("An internal error occurred."))
                   .arg(static_cast<unsigned>(code), 8, 16, QLatin1Char('0'));
    }
    if (!reason.isEmpty()) text = reason + QStringLiteral("\n\n") + text;
    QMessageBox::critical(nullptr, QStringLiteral("ERROR"), text);
}

}  // namespace kv::app
