/*
 * Serves the two tool bar extension arrows from PNG files in Qt's resources and leaves other icons
 * to the base style. The constructor decides once whether the arrows are taken over; standardIcon
 * then fills a cached icon on first use. A null cache entry means not read yet or not readable,
 * and in the second case the base style answers.
 */
#include "app/ExtensionArrowStyle.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStyleOption>

namespace kv::app {

namespace {

QIcon PngIcon(const QString& stem, std::initializer_list<int> sizes) {
    QIcon icon;
    for (int size : sizes) {
        QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                                .arg(stem)
                                .arg(size),
                            "png");
        // Naming the format is not enough: while detection is on, the reader may still go on to
        // other formats.
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace

// The base class comes first, so the name is that of the style really in use, even when the key
// yields another.
ExtensionArrowStyle::ExtensionArrowStyle(const QString& key)
    : QProxyStyle(key), arrowsAreQts_(baseStyle()->name() == QStringLiteral("fusion")) {}

QIcon ExtensionArrowStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                        const QWidget* widget) const {
    if (arrowsAreQts_) {
        const bool rtl = option != nullptr ? option->direction == Qt::RightToLeft
                                           : QGuiApplication::isRightToLeft();
        if (standardIcon == SP_ToolBarHorizontalExtensionButton) {
            QIcon& icon = rtl ? horizontalRightToLeft_ : horizontal_;
            if (icon.isNull())
                icon = PngIcon(
                    rtl ? QStringLiteral("toolbar-ext-h-rtl") : QStringLiteral("toolbar-ext-h"),
                    {8, 16, 32});
            if (!icon.isNull()) return icon;
        } else if (standardIcon == SP_ToolBarVerticalExtensionButton) {
            if (vertical_.isNull())
                vertical_ = PngIcon(QStringLiteral("toolbar-ext-v"), {5, 10, 20});
            if (!vertical_.isNull()) return vertical_;
        }
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

}  // namespace kv::app
