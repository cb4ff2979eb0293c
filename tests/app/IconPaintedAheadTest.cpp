#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <atomic>
#include <vector>

#include "app/IconPaintedAhead.h"
#include "res/app/AppPictures.h"

namespace kv::app {

namespace {

// Every size of the icon painted ahead is the icon painted here, pixel for
// pixel, and a copy of it (as QApplication keeps) paints only once.
TEST(IconPaintedAhead, GivesThePicturesPaintedOnTheThread) {
    std::atomic<int> paintings = 0;
    const QIcon ahead = IconPaintedAhead([&paintings] {
        ++paintings;
        return res::app::AppIconPictures();
    });
    const QIcon copy = ahead;
    const QIcon direct = res::app::AppIcon();
    ASSERT_FALSE(direct.availableSizes().isEmpty());
    EXPECT_EQ(copy.availableSizes(), direct.availableSizes());
    for (const QSize size : direct.availableSizes())
        EXPECT_EQ(copy.pixmap(size).toImage(), direct.pixmap(size).toImage()) << size.width();
    EXPECT_EQ(ahead.pixmap(24).size(), direct.pixmap(24).size());
    EXPECT_EQ(paintings, 1);
}

}  // namespace

}  // namespace kv::app
