#pragma once

#include <QIcon>
#include <QProxyStyle>

namespace kv::app {

// The application's style, with the menu bar's and the tool bars' extension
// arrows read from Qt's own pictures as PNG. Qt's style reads them by file,
// guessing the format, and a guess asks every image plug-in: the first menu
// bar would load all of them (and the SVG module) before the first picture.
// The arrows are taken over only from the Fusion style, whose arrows these
// are; any other style draws its own.
class ExtensionArrowStyle : public QProxyStyle {
  public:
    // `key` names the style this one draws with (QStyleFactory's key).
    explicit ExtensionArrowStyle(const QString& key);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

  private:
    bool arrowsAreQts_;
    // Read once: the menu bar and every tool bar ask.
    mutable QIcon horizontal_;
    mutable QIcon horizontalRightToLeft_;
    mutable QIcon vertical_;
};

}  // namespace kv::app
