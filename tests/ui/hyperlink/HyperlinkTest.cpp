// The link label: where a press opens the link, the cursor over and beside
// the text, the keyboard, and what is painted.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QVBoxLayout>

#include "tests/support/RecordingUrlOpener.h"
#include "ui/hyperlink/CUrlLinkedStaticText.h"

namespace kv::ui::hyperlink {

namespace {

const QString kUrl = QStringLiteral("https://www.example.com/");

// A link in a dialog, wider and taller than its text.
class HyperlinkTest : public ::testing::Test {
  protected:
    // The widget is made 40 pixels wider and 20 taller than its text, so there is blank room
    // inside it where a press must open nothing and the cursor must stay an arrow. SetLink comes
    // first because the size is taken from TextRect.
    void SetUp() override {
        link_ = new CUrlLinkedStaticText(&dialog_);
        link_->SetLink(kUrl, kUrl);
        link_->setGeometry(0, 0, link_->TextRect().width() + 40, link_->TextRect().height() + 20);
        dialog_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
    }

    // The dialog is the link's Qt parent and deletes it, so link_ stays a plain pointer that no
    // test may delete.
    QDialog dialog_;
    CUrlLinkedStaticText* link_ = nullptr;
    tests::support::RecordingUrlOpener opener_;
};

// The text starts at the widget's (0, 0), so text.width() is the first column outside it and
// text.height() the first row. Counting after the press and again after the release tells opening
// on the press from opening on the release or on both.
TEST_F(HyperlinkTest, OnlyAPressOnTheTextOpensTheLink) {
    const QRect text = link_->TextRect();
    ASSERT_FALSE(text.isEmpty());
    struct Press {
        const char* name;
        QPoint at;
        Qt::MouseButton button;
        bool opens;
    };
    const Press presses[] = {
        {"top edge (QTest takes (0, 0) for the middle)", {1, 0}, Qt::LeftButton, true},
        {"last pixel of the text", {text.width() - 1, text.height() - 1}, Qt::LeftButton, true},
        {"right of the text", {text.width(), 0}, Qt::LeftButton, false},
        {"below the text", {0, text.height()}, Qt::LeftButton, false},
        {"right button", {1, 1}, Qt::RightButton, false},
    };
    for (const Press& p : presses) {
        opener_.opened.clear();
        QTest::mousePress(link_, p.button, {}, p.at);
        EXPECT_EQ(opener_.opened.size(), p.opens ? 1u : 0u) << p.name << ": on the press";
        QTest::mouseRelease(link_, p.button, {}, p.at);
        EXPECT_EQ(opener_.opened.size(), p.opens ? 1u : 0u) << p.name << ": not again on release";
    }
    opener_.opened.clear();
    QTest::mouseClick(link_, Qt::LeftButton, {}, {2, 2});
    QTest::mouseClick(link_, Qt::LeftButton, {}, {2, 2});
    ASSERT_EQ(opener_.opened.size(), 2u) << "every press opens it again";
    EXPECT_EQ(opener_.opened[0], QUrl(kUrl));
}

TEST_F(HyperlinkTest, TheHandShowsOnlyOverTheText) {
    QTest::mouseMove(link_, {2, 2});
    EXPECT_EQ(link_->cursor().shape(), Qt::PointingHandCursor);
    // Five pixels past the text is still within the 40 extra ones, so the arrow has to come from
    // the link itself, not from the mouse leaving it.
    QTest::mouseMove(link_, {link_->TextRect().width() + 5, 2});
    EXPECT_EQ(link_->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(HyperlinkTest, EnterOrSpaceOpensTheFocusedLink) {
    link_->setFocus();
    QTest::keyClick(link_, Qt::Key_Return);
    QTest::keyClick(link_, Qt::Key_Space);
    QTest::keyClick(link_, Qt::Key_A);
    EXPECT_EQ(opener_.opened.size(), 2u);
}

TEST_F(HyperlinkTest, PaintsItsTextInPureBlueFromTheTopLeft) {
    const QImage picture = link_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect text = link_->TextRect();
    int blueInside = 0;
    int blueOutside = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Only exact blue counts. Smoothed glyph edges are blends and drop out, which is why
            // the lower bound below asks for just half the text's width.
            if (picture.pixel(x, y) != QColor(Qt::blue).rgb()) continue;
            (text.contains(x, y) ? blueInside : blueOutside)++;
        }
    }
    // The underline alone is a row of pure blue across the text.
    EXPECT_GE(blueInside, text.width() / 2);
    // Pure blue outside TextRect would mean that the text is painted somewhere other than where it
    // can be pressed.
    EXPECT_EQ(blueOutside, 0);
}

}  // namespace

}  // namespace kv::ui::hyperlink
