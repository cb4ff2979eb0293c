// The program's one way to open a web address in the desktop's browser or a
// document in the desktop's viewer. Everything goes through one open
// function, which tests replace, so no test ever starts a browser.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace kv::platform::urlopen {

class UrlOpener {
  public:
    /// Hands a URL to the desktop; true when the desktop took it.
    using OpenFunction = std::function<bool(const QUrl&)>;
    /// Tells the user why something was not opened (`parent` may be null).
    using ReportFunction = std::function<void(QWidget* parent, const QString& text)>;

    /// Opens an http or https address that passes CheckWebAddress; anything
    /// else is refused: the user is told in a short message and the refusal
    /// is logged. A desktop that does not take the address (no browser) is
    /// reported the same way. True when the address was handed over.
    static bool OpenWebAddress(const QString& address, QWidget* parent = nullptr);

    /// Opens a local document given by its absolute path. A path that names
    /// no existing regular file is reported to the user, not handed over;
    /// so is a document that the desktop does not take. True when the
    /// document was handed over.
    static bool OpenDocument(const QString& path, QWidget* parent = nullptr);

    /// Replaces the hand-over to the desktop (QDesktopServices::openUrl); an
    /// empty function restores it. User-interface thread only.
    static void SetOpenFunction(OpenFunction open);
    /// Replaces the message box that reports a refusal; an empty function
    /// restores it. User-interface thread only.
    static void SetReportFunction(ReportFunction report);
};

}  // namespace kv::platform::urlopen
