/*
 * Packs the three texts of an export into one QMimeData and puts it on the system clipboard.
 * KeyLogMimeData makes the data, which a KeyLogClipboard then takes over in Publish. ReportFailure
 * is a separate call, left to the code that asked for the copy.
 */
#include "keylog/window/KeyLogClipboard.h"

#include <QApplication>
#include <QMessageBox>
#include <QMimeData>

#include "keylog/export/HtmlClipboardFormat.h"
#include "platform/clipboard/MimeClipboard.h"
#include "platform/messagebox/MessageBoxCaption.h"

namespace kv::keylog::window {
namespace {

QByteArray Bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// A block as a Windows program finds it on its clipboard: the bytes and a 0.
QByteArray Terminated(const std::string& text) {
    // QByteArray's own hidden terminator is not part of size(), so the 0 has to be appended to go
    // out with the data: "abc" becomes four bytes.
    QByteArray block = Bytes(text);
    block.append('\0');
    return block;
}

class SystemClipboard final : public KeyLogClipboard {
  public:
    bool Publish(std::unique_ptr<QMimeData> data) override {
        return platform::clipboard::PutMimeData(std::move(data));
    }
    void ReportFailure(const QString& text) override {
        // Null when no window of the application is active; the box then has no parent.
        QWidget* parent = QApplication::activeWindow();
        QMessageBox box(QMessageBox::NoIcon, platform::messagebox::MessageBoxCaption(parent), text,
                        QMessageBox::Ok, parent);
        box.exec();
    }
};

}  // namespace

std::unique_ptr<QMimeData> KeyLogMimeData(const keylog::export_::KeyLogExport& texts) {
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(kMimePlainText), Bytes(texts.plainText));
    // Adds the text under Qt's standard plain-text type as well, for programs that ask for it
    // without a charset.
    data->setText(QString::fromStdString(texts.plainText));
    data->setData(QString::fromLatin1(kMimeHtml),
                  Bytes(keylog::export_::HtmlDocument(texts.htmlFragment)));
    data->setData(QString::fromLatin1(kMimeRtf), Bytes(texts.rtf));
    data->setData(QString::fromLatin1(kMimeRtfApplication), Bytes(texts.rtf));
    data->setData(QString::fromLatin1(kFormatHtml),
                  Terminated(keylog::export_::WrapHtmlFormat(texts.htmlFragment)));
    data->setData(QString::fromLatin1(kFormatRtf), Terminated(texts.rtf));
    return data;
}

KeyLogClipboard& KeyLogClipboard::System() {
    // Created on the first call and kept until the program ends, so an edit may hold a plain
    // pointer to it.
    static SystemClipboard clipboard;
    return clipboard;
}

}  // namespace kv::keylog::window
