// The firmware image on the bare simulated chip, with the host's services
// played by this class: key waits take keys from a list, every other service
// is answered at once. For tests of what calc-run cannot show (RAM across
// resets) and for counting instructions.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "simu8/Machine.h"

namespace kv::firmware {

class FirmwareMachine {
  public:
    // Instructions a run to the next key wait may take before it counts as
    // stuck: far more than the slowest key needs.
    static constexpr uint64_t kDefaultBudget = 50'000'000;

    // Loads KV_BIN_DIR/kv770lt.rom and the key codes of keys.inc; ok() tells.
    FirmwareMachine();
    bool ok() const { return ok_; }
    // Back to the state of a new machine (the image loaded, data memory
    // clear, nothing counted), for a small part of what building one costs.
    void Restart();

    // The chip's reset (data memory kept). `cold` writes 0 to 0xF050 first,
    // as the host does before the first reset.
    void Reset(bool cold);
    // Runs to the next key wait; the instructions executed, or nothing when
    // the firmware stopped or ran past `budget`.
    std::optional<uint64_t> RunToKeyWait(uint64_t budget = kDefaultBudget);
    // Answers the pending key wait with the named key (keys.inc name without KEY_).
    bool Deliver(const std::string& key);
    // The names Deliver takes, in the order of their key codes.
    std::vector<std::string> KeyNames() const;
    // Deliver, then RunToKeyWait.
    std::optional<uint64_t> Press(const std::string& key, uint64_t budget = kDefaultBudget) {
        return Deliver(key) ? RunToKeyWait(budget) : std::nullopt;
    }

    // The most instructions run between two service requests (the firmware's
    // longest stretch without a key wait or busy poll), and the busy polls,
    // since construction.
    uint64_t LongestStretch() const { return longestStretch_; }
    uint64_t BusyPolls() const { return busyPolls_; }
    // Every instruction the core has run since construction (start-up included).
    uint64_t TotalInstructions() const { return totalInstructions_; }

    // At a key wait: moves what the stack holds `bytes` lower, as though the
    // firmware already stood that much deeper (the firmware keeps no pointer
    // into its stack across a key wait).
    void DeepenStack(uint16_t bytes);
    // Every service code the firmware asked for, in order, since construction.
    const std::vector<uint8_t>& Services() const { return services_; }

    uint8_t Peek(uint32_t address) const { return machine_.chip.peek(address); }
    // Where the core stands (for messages when a run goes wrong).
    uint16_t Pc() const { return machine_.core.s.pc; }
    uint16_t Sp() const { return machine_.core.s.sp; }
    void Poke(uint32_t address, uint8_t value) { machine_.chip.poke(address, value); }

  private:
    simu8::Machine machine_;
    std::map<std::string, int> keys_;
    bool ok_ = false;
    uint64_t sinceService_ = 0;
    uint64_t longestStretch_ = 0;
    uint64_t busyPolls_ = 0;
    uint64_t totalInstructions_ = 0;
    std::vector<uint8_t> services_;
};

}  // namespace kv::firmware
