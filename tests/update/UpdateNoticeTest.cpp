// The update notice: its box starts from the setting, OK reports the box,
// Esc reports nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "update/AutoOSupdateDlg.h"

namespace kv::update {

namespace {

TEST(UpdateNoticeTest, TheBoxStartsFromTheSettingAndOkReportsIt) {
    for (const bool enabled : {true, false}) {
        AutoOSupdateDlg notice(enabled);
        EXPECT_EQ(notice.windowTitle(), QStringLiteral("Auto Notification of Update"));
        EXPECT_EQ(notice.DisableBox()->isChecked(), !enabled);
        notice.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&notice));
        notice.DisableBox()->click();
        QTest::keyClick(&notice, Qt::Key_Return);  // OK is the default button
        EXPECT_EQ(notice.result(), QDialog::Accepted);
        EXPECT_EQ(notice.IsNotificationEnabled(), enabled ? 0 : 1);
    }
}

TEST(UpdateNoticeTest, EscapeEndsItWithoutAnAnswer) {
    AutoOSupdateDlg notice(true);
    notice.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&notice));
    notice.DisableBox()->click();
    QTest::keyClick(&notice, Qt::Key_Escape);
    EXPECT_EQ(notice.result(), QDialog::Rejected);
}

}  // namespace

}  // namespace kv::update
