/*
 * Drives a real emulator window from tests: it loads the companion library once per suite, opens a
 * window on blanked calculator memory, sends it keys and clicks, and reads the result back as text
 * decoded from the display. Nothing moves unless Qt events are processed, so the waits poll in
 * short turns of the event loop until a condition holds or time runs out. Show or Start has to
 * come before whatever uses the window, and Close or TearDown destroys it.
 */
#include "tests/app/EmulatorFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QTest>
#include <array>

#include "emu/companion/Companion.h"
#include "emu/host/DefaultBindings.h"
#include "simu8/include/SimU8.h"
#include "tools/calc-run/DisplayText.h"
#include "tools/calc-run/KeyNames.h"

namespace kv::app {
namespace {

// Drops newlines and spaces at the end, then the indent of the line that remains: "1+2\n   3 \n"
// gives "3". Text that is all blank gives an empty string.
std::string LastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == ' '))
        trimmed.pop_back();
    const auto at = trimmed.rfind('\n');
    std::string line = at == std::string::npos ? trimmed : trimmed.substr(at + 1);
    const auto first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first);
}

}  // namespace

void EmulatorTest::SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(emu::companion::Load(std::string(KV_BIN_DIR) + "/libCALCREST_T2.so", error))
        << error;
    // Comes after Load has succeeded, as the font's path is asked of the companion library; a
    // failed load returns before this.
    QFontDatabase::addApplicationFont(QString::fromStdString(emu::companion::KeyFontPath()));
}

void EmulatorTest::SetUp() { ASSERT_TRUE(state_.isValid()); }

// The window was given the address of profile_ and the snapshot folder's path, so it goes while
// both still exist.
void EmulatorTest::TearDown() { window_.reset(); }

CCalcrestEmulatorDlg& EmulatorTest::Show() {
    // The simulator lives as long as the process: blank the calculator RAM
    // so nothing of an earlier window survives but through the snapshot.
    static const std::array<uint8_t, emu::host::CALC_RAM_SIZE> blank{};
    // Done before the window is constructed, so the new window does not find the last one's
    // memory.
    WriteDataMemory(emu::host::CALC_RAM_ADDR, emu::host::CALC_RAM_SIZE, blank.data());
    EmulatorSetup setup{emu::host::DefaultHostBindings(&kv::emu::companion::IsResetKey,
                                                       &kv::emu::companion::IsBreakKey),
                        QStringLiteral("kv770lt-emulator-test"), SnapshotFolder(), &profile_};
    window_ = std::make_unique<CCalcrestEmulatorDlg>(setup);
    window_->show();
    return *window_;
}

CCalcrestEmulatorDlg& EmulatorTest::Start() {
    Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // The key wait begun before the start-up reset finishes on its own; the
    // second display update comes from the calculator as restarted, which
    // takes the keys from here on.
    QElapsedTimer timer;
    // One timer covers both loops below, so they share ten seconds. The checks are EXPECTs because
    // an ASSERT cannot return from a function that returns a reference.
    timer.start();
    while (window_->GetLcdUpdateCount() < 2 && timer.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_GE(window_->GetLcdUpdateCount(), 2);
    while (window_->PlacementSettling() && timer.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_FALSE(window_->PlacementSettling());
    return *window_;
}

void EmulatorTest::Close() {
    window_->close();
    window_.reset();
}

std::string EmulatorTest::Text() {
    // WaitForFirstScreen compares with this same placeholder, so the two strings must change
    // together.
    return tools::calc_run::DecodeDisplayText(window_->VramCopy()).value_or("<no decoder>");
}

std::optional<std::string> EmulatorTest::WaitForText(
    const std::function<bool(const std::string&)>& accept, int maxWaitMs) {
    QElapsedTimer timer;
    timer.start();
    // The text is checked before the time, so even a wait of 0 ms handles events and looks once.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        const std::string text = Text();
        if (accept(text)) return text;
    } while (timer.elapsed() < maxWaitMs);
    return std::nullopt;
}

bool EmulatorTest::TypeAndWait(const QString& keys, const std::string& line) {
    QTest::keyClicks(window_->Client(), keys);
    return WaitForLastLine(line);
}

std::optional<std::string> EmulatorTest::WaitForFirstScreen() {
    return WaitForText([](const std::string& text) { return text != "<no decoder>"; });
}

bool EmulatorTest::WaitForLastLine(const std::string& line, int maxWaitMs) {
    return WaitForText([&](const std::string& text) { return LastLine(text) == line; }, maxWaitMs)
        .has_value();
}

void EmulatorTest::ClickKey(KeyId key) {
    KeyRecord record{};
    ASSERT_TRUE(window_->FindKey(emu::face::kFindById, record, {}, key));
    // The scale applies to the face's coordinates and the top offset is added unscaled: y 200,
    // height 30, scale 2 and offset 24 give 454.
    const QPoint middle(static_cast<int>((record.x + record.width / 2) * window_->GetScaleX()),
                        static_cast<int>((record.y + record.height / 2) * window_->GetScaleY()) +
                            window_->GetTopOffset());
    QTest::mouseClick(window_->Client(), Qt::LeftButton, {}, middle);
}

KeyId EmulatorTest::KeyNamed(const char* name) {
    const auto key = tools::calc_run::FindKey(name);
    EXPECT_TRUE(key.has_value()) << name;
    // An unknown name fails the test but lets it run on, with -1 for both ids.
    return key ? KeyId{key->id0, key->id1} : KeyId{-1, -1};
}

KeyId EmulatorTest::ResetKey() {
    for (int32_t i = 0; i < kv::emu::companion::GetKeyCount(); ++i) {
        const KeyRecord r = kv::emu::companion::GetKeyRecord(i);
        if (kv::emu::companion::IsResetKey(r.id0, r.id1)) return {r.id0, r.id1};
    }
    return {-1, -1};
}

}  // namespace kv::app
