/*
 * Plays the host for a firmware image running in the simulator. After loading and a reset, the
 * firmware runs until it asks for a service; requests are answered at once, except a key wait,
 * which hands control back to the caller. Delivering a key answers that wait, and the next run
 * carries on from there. The counters for instructions, stretches and polls build up over these
 * runs until a restart.
 */
#include "tests/firmware_calc/FirmwareMachine.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "emu/host/CalcAddresses.h"
#include "tests/support/MachinePowerOn.h"

namespace kv::firmware {
namespace {

// The mailbox and the answers are the host's (CalcAddresses.h): the firmware
// is held to what the host relies on.
constexpr uint8_t kKeyAnswer = 1u << emu::host::XI0INT_BIT;
constexpr uint8_t kDoneAnswer = 1u << emu::host::TM0INT_BIT;

// ".equ KEY_NAME, code" lines.
std::map<std::string, int> ReadKeyCodes(const std::string& path) {
    std::map<std::string, int> keys;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find(';')));
        std::string directive, name;
        int code = -1;
        // The name is read with its comma, which the length takes off again: "KEY_SIN," has 8
        // characters, so 3 are kept from position 4, giving "SIN".
        if (words >> directive >> name && directive == ".equ" && name.rfind("KEY_", 0) == 0 &&
            name.back() == ',' && words >> code) {
            keys[name.substr(4, name.size() - 5)] = code;
        }
    }
    return keys;
}

}  // namespace

FirmwareMachine::FirmwareMachine() {
    std::ifstream rom(std::string(KV_BIN_DIR) + "/kv770lt.rom", std::ios::binary);
    std::vector<uint8_t> image((std::istreambuf_iterator<char>(rom)),
                               std::istreambuf_iterator<char>());
    keys_ = ReadKeyCodes(std::string(KV_BIN_DIR) + "/../generated/firmware/keys.inc");
    // An image of any other size than 256 KiB, or an empty key table, ends the construction before
    // anything is loaded and before ok_ is set.
    if (image.size() != 0x40000 || keys_.empty()) return;
    // The chip starts with the calculator's memory map and its own interrupt
    // sources, which are the host's table.
    machine_.chip.writeCode(uint64_t{0}, image.data(), image.size());
    ok_ = true;
}

void FirmwareMachine::Restart() {
    tests::support::powerOn(machine_);  // the firmware cannot write code memory
    sinceService_ = 0;
    longestStretch_ = 0;
    busyPolls_ = 0;
    totalInstructions_ = 0;
    services_.clear();
}

void FirmwareMachine::Reset(bool cold) {
    // The register is zeroed before the reset, so that the start-up code runs after the write. A
    // warm reset skips this write.
    if (cold) machine_.chip.poke(emu::host::SETUP_CLEAR_REG, 0);
    machine_.reset();
}

// Returns the instructions run in this call up to the key wait, or nothing if the budget runs out
// first or the machine stops for another reason.
std::optional<uint64_t> FirmwareMachine::RunToKeyWait(uint64_t budget) {
    uint64_t total = 0;
    while (total < budget) {
        uint64_t executed = 0;
        simu8::RunResult result = machine_.run(budget - total, executed);
        total += executed;
        totalInstructions_ += executed;
        // This count goes on through budget stops and from one call to the next; only a service
        // request ends a stretch.
        sinceService_ += executed;
        if (result == simu8::RunResult::Budget) continue;
        if (result != simu8::RunResult::Service) return std::nullopt;
        longestStretch_ = std::max(longestStretch_, sinceService_);
        sinceService_ = 0;
        machine_.chip.takeServiceRequest();
        uint8_t command = machine_.chip.peek(emu::host::EMU_MBOX_COMMAND);
        services_.push_back(command);
        // The wait is left unanswered: no done bit is set and the event stays until Deliver
        // supplies a key.
        if (command == emu::host::EMU_SVC_KEY_WAIT) return total;
        if (command == emu::host::EMU_SVC_BUSY_POLL) {
            ++busyPolls_;
            machine_.chip.poke(emu::host::EMU_MBOX_COMMAND, 0);
        }
        // The bit is added with OR to keep other requests that are already pending.
        machine_.chip.poke(
            emu::host::INT_REQUEST_REG0,
            static_cast<uint8_t>(machine_.chip.peek(emu::host::INT_REQUEST_REG0) | kDoneAnswer));
        machine_.chip.clearEvent();
    }
    return std::nullopt;
}

void FirmwareMachine::DeepenStack(uint16_t bytes) {
    constexpr uint32_t kStackTop = 0xF000;
    const uint16_t sp = machine_.core.s.sp;
    // Copying upwards is right even when the ranges overlap, because each target lies below its
    // source and has already been read. With sp at 0xEFF0 and 0x20 bytes, 16 bytes move down to
    // 0xEFD0, the new sp. Addresses stored in the moved bytes are not adjusted.
    for (uint32_t a = sp; a < kStackTop; ++a) Poke(a - bytes, Peek(a));
    machine_.core.s.sp = static_cast<uint16_t>(sp - bytes);
}

std::vector<std::string> FirmwareMachine::KeyNames() const {
    std::vector<std::pair<int, std::string>> byCode;
    for (const auto& [name, code] : keys_) {
        if (name != "COUNT") byCode.emplace_back(code, name);  // the count, not a key
    }
    // The map is ordered by name, so the pairs put the code first to sort by it.
    std::sort(byCode.begin(), byCode.end());
    std::vector<std::string> names;
    for (const auto& [code, name] : byCode) names.push_back(name);
    return names;
}

bool FirmwareMachine::Deliver(const std::string& key) {
    auto found = keys_.find(key);
    if (found == keys_.end()) return false;
    // The code is split into two one-bit masks: 19 gives bit 3 here and bit 2 in the next byte.
    // Codes must stay below 64 to fit. Both bytes are written before the request bit announces
    // them.
    machine_.chip.poke(emu::host::EMU_MBOX_KEY0, static_cast<uint8_t>(1u << (found->second % 8)));
    machine_.chip.poke(emu::host::EMU_MBOX_KEY1, static_cast<uint8_t>(1u << (found->second / 8)));
    machine_.chip.poke(
        emu::host::INT_REQUEST_REG0,
        static_cast<uint8_t>(machine_.chip.peek(emu::host::INT_REQUEST_REG0) | kKeyAnswer));
    machine_.chip.clearEvent();
    return true;
}

}  // namespace kv::firmware
