// For tests: while one of these lives, nothing is opened on the desktop and
// no message box is shown; the URLs handed over and the messages are kept.
#pragma once

#include <QStringList>
#include <QUrl>
#include <vector>

#include "platform/urlopen/UrlOpener.h"

namespace kv::tests::support {

class RecordingUrlOpener {
  public:
    explicit RecordingUrlOpener(bool desktopAccepts = true) {
        platform::urlopen::UrlOpener::SetOpenFunction([this, desktopAccepts](const QUrl& url) {
            opened.push_back(url);
            return desktopAccepts;
        });
        platform::urlopen::UrlOpener::SetReportFunction(
            [this](QWidget*, const QString& text) { messages.append(text); });
    }
    ~RecordingUrlOpener() {
        platform::urlopen::UrlOpener::SetOpenFunction({});
        platform::urlopen::UrlOpener::SetReportFunction({});
    }
    RecordingUrlOpener(const RecordingUrlOpener&) = delete;
    RecordingUrlOpener& operator=(const RecordingUrlOpener&) = delete;

    std::vector<QUrl> opened;
    QStringList messages;
};

}  // namespace kv::tests::support
