#include "KeyLogWindowFixture.h"

#include <QFontDatabase>
#include <QTest>

#include "CmRichEdit.h"
#include "Companion.h"

namespace keylogtest {

void KeyLogWindowTest::SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(calcrest::Load(std::string(KV_BIN_DIR) + "/libCALCREST_T2.so", error)) << error;
    QFontDatabase::addApplicationFont(QString::fromStdString(calcrest::KeyFontPath()));
}

void KeyLogWindowTest::SetUp() { ProfileStore::SetCurrent(&profile_); }

void KeyLogWindowTest::TearDown() {
    log_.reset();
    owner_.reset();
    ProfileStore::SetCurrent(nullptr);
}

KeylogEditor& KeyLogWindowTest::Open() {
    owner_ = std::make_unique<QWidget>();
    owner_->setGeometry(100, 100, 400, 600);
    owner_->show();
    log_ = std::make_unique<KeylogEditor>(owner_.get(), commands_, [this] { ++userCloses_; });
    log_->LogEdit->SetClipboard(clipboard_);
    log_->Create();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(log_.get()));
    return *log_;
}

void KeyLogWindowTest::Append(std::initializer_list<KeyId> keys) {
    for (const KeyId& key : keys) {
        ASSERT_EQ(log_->AppendKey(key.id0, key.id1), 1);
        log_->ScrollToEnd();
    }
}

QString KeyLogWindowTest::Text() const { return log_->LogEdit->toPlainText(); }

}  // namespace keylogtest
