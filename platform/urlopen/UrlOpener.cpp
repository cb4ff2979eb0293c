/*
 * Checks a web address or document path, then hands it to the desktop through a replaceable
 * function. Refusals and failed hand-overs take the same course: a log line with the text passed
 * through ForLog, a message through the report function, and a false result. HandOver is the
 * shared last step of both open methods. The two replaceable functions live in static slots, so a
 * replacement applies to the whole process until it is reset.
 */
#include "platform/urlopen/UrlOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>

#include "platform/messagebox/MessageBoxCaption.h"
#include "platform/urlopen/WebAddressCheck.h"

namespace kv::platform::urlopen {

namespace {

Q_LOGGING_CATEGORY(lcOpen, "kv.open")

// Logged texts come from outside (a QR code, a settings file): they are cut
// short and their control characters escaped, so a log line stays one line.
constexpr int kLoggedLength = 200;

QString ForLog(const QString& text) {
    QString out;
    // The cut comes before the escaping, so the result can be longer than 200: at most 200 * 6 + 3
    // = 1203 characters.
    for (const QChar c : text.left(kLoggedLength)) {
        if (c.isPrint() && c != QLatin1Char('\\')) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    if (text.size() > kLoggedLength) out += QStringLiteral("...");
    return out;
}

bool OpenOnDesktop(const QUrl& url) { return QDesktopServices::openUrl(url); }

void ShowMessageBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, messagebox::MessageBoxCaption(parent), text,
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);  // a path is never taken for markup
    box.exec();
}

// Returns a reference so that the setter can assign through it; the local static is set to the
// default on first use.
UrlOpener::OpenFunction& OpenFunctionSlot() {
    static UrlOpener::OpenFunction open = &OpenOnDesktop;
    return open;
}

UrlOpener::ReportFunction& ReportFunctionSlot() {
    static UrlOpener::ReportFunction report = &ShowMessageBox;
    return report;
}

// A desktop without a browser or viewer is no fault of the program, yet the
// user clicked and waits: the box says why nothing opens.
bool HandOver(const QUrl& url, QWidget* parent, const QString& failure) {
    if (OpenFunctionSlot()(url)) return true;
    qCWarning(lcOpen).noquote() << "the desktop did not open" << ForLog(url.toString());
    ReportFunctionSlot()(parent, failure);
    return false;
}

}  // namespace

bool UrlOpener::OpenWebAddress(const QString& address, QWidget* parent) {
    QString why;
    const std::optional<QUrl> url = CheckWebAddress(address, &why);
    if (!url) {
        qCWarning(lcOpen).noquote() << "refused to open" << ForLog(address) << "-" << why;
        ReportFunctionSlot()(parent, QStringLiteral("This link was not opened: %1.").arg(why));
        return false;
    }
    return HandOver(*url, parent,
                    QStringLiteral("The link %1 was not opened: no web browser could be started.")
                        .arg(url->toString()));
}

bool UrlOpener::OpenDocument(const QString& path, QWidget* parent) {
    const QFileInfo info(path);
    // A relative path is refused even if the file exists, as its meaning would depend on the
    // current directory.
    if (path.isEmpty() || !info.isAbsolute() || !info.exists()) {
        qCWarning(lcOpen).noquote() << "no document at" << ForLog(path);
        ReportFunctionSlot()(parent, QStringLiteral("The document %1 cannot be found.").arg(path));
        return false;
    }
    if (!info.isFile()) {
        qCWarning(lcOpen).noquote() << "not a regular file:" << ForLog(path);
        ReportFunctionSlot()(parent, QStringLiteral("%1 is not a document.").arg(path));
        return false;
    }
    // fromLocalFile keeps characters such as '#' and '?' as part of the path, where parsing the
    // text as a URL would split it there.
    return HandOver(QUrl::fromLocalFile(info.absoluteFilePath()), parent,
                    QStringLiteral("The document %1 was not opened: no program to show it "
                                   "could be started.")
                        .arg(info.absoluteFilePath()));
}

void UrlOpener::SetOpenFunction(OpenFunction open) {
    // Calling an empty std::function throws, so the slot gets the default instead of an empty one.
    OpenFunctionSlot() = open ? std::move(open) : OpenFunction(&OpenOnDesktop);
}

void UrlOpener::SetReportFunction(ReportFunction report) {
    ReportFunctionSlot() = report ? std::move(report) : ReportFunction(&ShowMessageBox);
}

}  // namespace kv::platform::urlopen
