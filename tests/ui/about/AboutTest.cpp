// The About box: its texts, the ROM identification recorded as R_VER in the
// live settings record and the profile, and its link.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstring>

#include "tests/support/RecordingUrlOpener.h"
#include "ui/about/CAboutDlg.h"
#include "ui/hyperlink/CUrlLinkedStaticText.h"
#include "ui/settings/MemoryProfileStore.h"
#include "ui/settings/ProfileSettings.h"

namespace kv::ui::about {

namespace {

// The length excludes the terminator, so one is added to copy it too: "12ab" takes 5 units, 10
// bytes. The caller's buffer must have room for that.
void Copy(char16_t* out, const char16_t* text) {
    std::memcpy(out, text, (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t));
}

class AboutTest : public ::testing::Test {
  protected:
    // The setup keeps a pointer to the settings and a callback bound to this fixture, so both must
    // outlive the dialog. The tests declare the settings before the dialog, which destroys them
    // after it.
    CAboutDlg::Setup MakeSetup(ui::settings::ProfileSettings& settings) {
        return {QStringLiteral("kv-770LT"), QStringLiteral("01.00.0000.0000"),
                [this](char16_t* a, char16_t* b, char16_t* c) {
                    ++romReads_;
                    Copy(a, u"KV770L");
                    Copy(b, u"V1");
                    Copy(c, u"12ab");
                },
                &settings};
    }

    ui::settings::MemoryProfileStore profile_;
    int romReads_ = 0;
};

TEST_F(AboutTest, ShowsItsTextsAndRecordsTheRomIdentification) {
    ui::settings::ProfileSettings settings(profile_, true);
    // Starts from a different text, so that the replacement can be seen.
    settings.R_VER = QStringLiteral("old text");
    CAboutDlg about(MakeSetup(settings));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About kv-770LT Emulator"));
    EXPECT_EQ(about.VersionLine()->text(), QStringLiteral("Version 01.00.0000.0000"));
    EXPECT_TRUE(about.ProductLine()->text().contains(QStringLiteral("kv-770LT")));
    EXPECT_FALSE(about.Notice()->text().isEmpty());
    EXPECT_EQ(about.AboutLink()->Url(), about.AboutLink()->LinkText());
    EXPECT_TRUE(about.AboutLink()->Url().startsWith(QStringLiteral("https://")));

    // The dialog is never shown in this test, so creating it is what reads the ROM, and it does so
    // once. The three parts are joined with single spaces.
    EXPECT_EQ(romReads_, 1);
    EXPECT_EQ(settings.R_VER, QStringLiteral("KV770L V1 12ab"))
        << "the live record keeps the new text for its save at exit";
    // A second record loaded from the same store sees only what was stored. The test itself saves
    // nothing, so the dialog must have written the value.
    EXPECT_EQ(ui::settings::ProfileSettings(profile_, true).R_VER, QStringLiteral("KV770L V1 12ab"))
        << "written at once";
}

TEST_F(AboutTest, EnterClosesItAndTheLinkOpensWhileItStaysOpen) {
    ui::settings::ProfileSettings settings(profile_, true);
    CAboutDlg about(MakeSetup(settings));
    tests::support::RecordingUrlOpener opener;
    about.show();
    // The window has to be on screen before input is simulated and before its visibility means
    // anything.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(about.AboutLink(), Qt::LeftButton, {}, {1, 1});
    EXPECT_EQ(opener.opened.size(), 1u);
    EXPECT_TRUE(about.isVisible());
    // Return has to accept the dialog; Escape would also hide it, but with the result Rejected.
    QTest::keyClick(&about, Qt::Key_Return);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

}  // namespace

}  // namespace kv::ui::about
