// For tests: while one of these lives, nothing is opened on the desktop and
// no message box is shown; the URLs handed over and the messages are kept.
#pragma once

#include <QStringList>
#include <QUrl>
#include <vector>

#include "platform/urlopen/UrlOpener.h"

namespace kvtest {

class RecordingUrlOpener {
  public:
    explicit RecordingUrlOpener(bool desktopAccepts = true) {
        platform::UrlOpener::SetOpenFunction([this, desktopAccepts](const QUrl& url) {
            opened.push_back(url);
            return desktopAccepts;
        });
        platform::UrlOpener::SetReportFunction(
            [this](QWidget*, const QString& text) { messages.append(text); });
    }
    ~RecordingUrlOpener() {
        platform::UrlOpener::SetOpenFunction({});
        platform::UrlOpener::SetReportFunction({});
    }
    RecordingUrlOpener(const RecordingUrlOpener&) = delete;
    RecordingUrlOpener& operator=(const RecordingUrlOpener&) = delete;

    std::vector<QUrl> opened;
    QStringList messages;
};

}  // namespace kvtest
