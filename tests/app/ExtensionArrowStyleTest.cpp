/*
 * Compares the icons ExtensionArrowStyle hands out with those of a plain Fusion style made beside
 * it, then paints bars under it and looks for image plug-ins in the process's memory map. The
 * icons are compared as images, pixel for pixel. The map covers the whole process, so the last
 * check says something about the bars only while nothing else has loaded such a plug-in.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMenuBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <memory>

#include "app/ExtensionArrowStyle.h"

namespace kv::app {

namespace {

// True when an image format plug-in is mapped into this process.
bool ImagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    // Qt keeps these plug-ins in a folder named imageformats, so the path of a mapped one shows up
    // in this list.
    return maps.readAll().contains("/imageformats/");
}

struct ArrowCase {
    QStyle::StandardPixmap arrow;
    Qt::LayoutDirection direction;
};

// Each pixel of every size of the arrow as the Fusion style draws it.
TEST(ExtensionArrowStyle, ArrowsAreFusionsOwn) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const ExtensionArrowStyle style(QStringLiteral("Fusion"));
    for (const ArrowCase c :
         {ArrowCase{QStyle::SP_ToolBarHorizontalExtensionButton, Qt::LeftToRight},
          ArrowCase{QStyle::SP_ToolBarHorizontalExtensionButton, Qt::RightToLeft},
          ArrowCase{QStyle::SP_ToolBarVerticalExtensionButton, Qt::LeftToRight}}) {
        SCOPED_TRACE(testing::Message() << "arrow " << c.arrow << ", direction " << c.direction);
        QStyleOption option;
        option.direction = c.direction;
        const QIcon expected = fusion->standardIcon(c.arrow, &option);
        const QIcon ours = style.standardIcon(c.arrow, &option);
        // Without sizes the loop below would compare nothing and still pass.
        ASSERT_FALSE(expected.availableSizes().isEmpty());
        EXPECT_EQ(ours.availableSizes(), expected.availableSizes());
        for (const QSize size : expected.availableSizes())
            EXPECT_EQ(ours.pixmap(size).toImage(), expected.pixmap(size).toImage()) << size.width();
    }
}

TEST(ExtensionArrowStyle, OtherPicturesComeFromTheStyleUnderneath) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const ExtensionArrowStyle style(QStringLiteral("Fusion"));
    const QIcon expected = fusion->standardIcon(QStyle::SP_ArrowUp);
    const QIcon ours = style.standardIcon(QStyle::SP_ArrowUp);
    // Two null pictures compare equal, so Fusion must have a real one here.
    ASSERT_FALSE(expected.availableSizes().isEmpty());
    EXPECT_EQ(ours.pixmap(16).toImage(), expected.pixmap(16).toImage());
}

// Made under this style, a menu bar and a tool bar load no image plug-in.
TEST(ExtensionArrowStyle, BarsLoadNoImagePlugin) {
    ASSERT_FALSE(ImagePluginLoaded());
    // The application takes ownership of the style, hence the bare new.
    QApplication::setStyle(new ExtensionArrowStyle(QStringLiteral("Fusion")));
    QWidget window;
    auto* menuBar = new QMenuBar(&window);
    auto* toolBar = new QToolBar(&window);
    toolBar->addAction(QStringLiteral("x"));
    // Paints the window and its child bars into a pixmap without showing it, so their drawing has
    // run before the map is read again.
    window.grab();
    EXPECT_NE(menuBar->style(), nullptr);
    EXPECT_FALSE(ImagePluginLoaded());
}

}  // namespace

}  // namespace kv::app
