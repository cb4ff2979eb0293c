// The QR key's requests to the host on the bare chip: the link at the
// mailbox text, the service of its kind, a repaint, key waits until AC, then
// the QR end; and the calculator's memory untouched by the whole display.
#include <gtest/gtest.h>

#include "emu/host/CalcAddresses.h"
#include "tests/firmware_calc/FirmwareRam.h"
#include "tests/firmware_calc/StartedMachine.h"

namespace kv::firmware {
namespace {

// The service codes are the host's (CalcAddresses.h).
constexpr uint8_t kKeyWait = emu::host::EMU_SVC_KEY_WAIT;
constexpr uint8_t kRepaint = emu::host::EMU_SVC_REPAINT;
constexpr uint8_t kQrLarge = emu::host::EMU_SVC_QR_TEXT_LARGE;
constexpr uint8_t kQrEnd = emu::host::EMU_SVC_QR_END;
constexpr uint8_t kQrSmall = emu::host::EMU_SVC_QR_TEXT_SMALL;
// The input line.
constexpr uint32_t kLine = 0xD440, kLineEnd = 0xD4A4;

class QrService : public StartedMachine<> {
  protected:
    // The services the firmware asks for while `keys` are pressed.
    std::vector<uint8_t> ServicesOf(const std::string& keys) {
        const std::size_t before = m.Services().size();
        Type(keys);
        return std::vector<uint8_t>(m.Services().begin() + static_cast<std::ptrdiff_t>(before),
                                    m.Services().end());
    }

    std::string MailboxText() const {
        std::string text;
        for (uint32_t a = emu::host::EMU_MBOX_TEXT; m.Peek(a) != 0 && text.size() < 4096; ++a)
            text += static_cast<char>(m.Peek(a));
        return text;
    }

    std::vector<uint8_t> Memory(uint32_t from, uint32_t to) const {
        std::vector<uint8_t> bytes;
        for (uint32_t a = from; a < to; ++a) bytes.push_back(m.Peek(a));
        return bytes;
    }
};

TEST_F(QrService, SmallCodeHandsOverTheLinkRepaintsAndWaitsForAc) {
    Type("D1 ADD D2 EQ");
    const auto kept = Memory(firmware::ram::kSignature, firmware::ram::kKeptEnd);
    const auto line = Memory(kLine, kLineEnd);
    EXPECT_EQ(ServicesOf("SHIFT ANS"),
              (std::vector<uint8_t>{kKeyWait, kQrSmall, kRepaint, kKeyWait}));
    EXPECT_EQ(MailboxText(), "https://" KV770LT_WEB_HOST "/calc?e=1%2B2&r=3&u=D");
    EXPECT_EQ(ServicesOf("D5 SHIFT DEL"), (std::vector<uint8_t>{kKeyWait, kKeyWait, kKeyWait}));
    EXPECT_EQ(ServicesOf("AC"), (std::vector<uint8_t>{kQrEnd, kKeyWait}));
    EXPECT_EQ(Memory(firmware::ram::kSignature, firmware::ram::kKeptEnd), kept);
    EXPECT_EQ(Memory(kLine, kLineEnd), line);
}

TEST_F(QrService, LongLinkGoesToTheLargeKind) {
    Type("SHIFT SIN D1 EQ");
    EXPECT_EQ(ServicesOf("SHIFT ANS"),
              (std::vector<uint8_t>{kKeyWait, kQrLarge, kRepaint, kKeyWait}));
    EXPECT_EQ(MailboxText(), "https://" KV770LT_WEB_HOST "/calc?e=sin%E2%81%BB%C2%B9%281&r=90&u=D");
}

TEST_F(QrService, TooLongALinkAsksForNoCode) {
    for (int i = 0; i < 16; ++i) Type("SHIFT SIN");
    EXPECT_EQ(ServicesOf("SHIFT ANS"), (std::vector<uint8_t>{kKeyWait, kKeyWait}));
    EXPECT_EQ(ServicesOf("AC"), (std::vector<uint8_t>{kKeyWait}));
}

}  // namespace
}  // namespace kv::firmware
