/*
 * Supplies the window-test fixture. The companion library and its key font are loaded once for the
 * suite; each test then opens its own log over a small owner window. Tasks for the receiver are
 * queued on the application object, so they run only when a test lets events be processed.
 */
#include "tests/keylog/KeyLogWindowFixture.h"

#include <QApplication>
#include <QFontDatabase>
#include <QTest>
#include <QThread>

#include "emu/companion/Companion.h"
#include "keylog/window/CmRichEdit.h"

namespace kv::keylog::window {

bool RecordingReceiver::IsReceiverThread() const {
    return QThread::currentThread() == qApp->thread();
}

void RecordingReceiver::PostToReceiverThread(std::function<void()> task) {
    QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
}

void KeyLogWindowTest::SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(emu::companion::Load(std::string(KV_BIN_DIR) + "/libCALCREST_T2.so", error))
        << error;
    QFontDatabase::addApplicationFont(QString::fromStdString(emu::companion::KeyFontPath()));
}

void KeyLogWindowTest::TearDown() {
    // The log goes first because it was built with the raw pointer held by owner_.
    log_.reset();
    owner_.reset();
}

KeylogEditor& KeyLogWindowTest::Open() {
    owner_ = std::make_unique<QWidget>();
    owner_->setGeometry(100, 100, 400, 600);
    owner_->show();
    log_ = std::make_unique<KeylogEditor>(
        ui::toolwindow::ToolWindowOwner{owner_.get(), &commands_, messages_.Handle(), &profile_});
    log_->LogEdit->SetClipboard(clipboard_);
    log_->Create();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(log_.get()));
    return *log_;
}

void KeyLogWindowTest::Append(std::initializer_list<KeyId> keys) {
    for (const KeyId& key : keys) {
        // 1 means the key was taken. A full log answers 0, so use this helper only for keys that
        // fit.
        ASSERT_EQ(log_->AppendKey(key.id0, key.id1), 1);
        log_->ScrollToEnd();
    }
}

QString KeyLogWindowTest::Text() const { return log_->LogEdit->toPlainText(); }

}  // namespace kv::keylog::window
