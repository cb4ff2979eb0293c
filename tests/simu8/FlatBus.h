// A machine with nothing but memory for testing the core alone: 1 MiB of
// code, data segments 0-15 all RAM, and interrupts raised by hand.
#pragma once

#include <cstring>
#include <vector>

#include "simu8/Bus.h"
#include "simu8/Core.h"
#include "simu8/testing/ProgramBuilder.h"

namespace kv::simu8 {

class FlatBus final : public BusDevice {
  public:
    static constexpr uint32_t kRamSize = 1u << 20;

    FlatBus() : code(kCodeSpace, 0), data(kRamSize, 0) {
        bus.code = code.data();
        bus.device = this;
        for (uint32_t p = 0; p < (kRamSize >> kPageBits); ++p) {
            bus.readPage[p] = &data[p << kPageBits];
            bus.writePage[p] = &data[p << kPageBits];
        }
    }

    uint8_t read(uint32_t) override { return 0xEE; }  // beyond the RAM
    void write(uint32_t, uint8_t) override {}

    // One pending request of each kind, taken in full when accepted.
    void raise(uint16_t vector, bool nonMaskable) {
        (nonMaskable ? nmiVector : irqVector) = vector;
        bus.attention |= nonMaskable ? kAttnNmi : kAttnMaskable;
    }
    AcceptedInterrupt acceptInterrupt(bool nmiAllowed, bool maskableAllowed) override {
        if (nmiAllowed && (bus.attention & kAttnNmi)) {
            bus.attention &= ~kAttnNmi;
            return {true, true, nmiVector};
        }
        if (maskableAllowed && (bus.attention & kAttnMaskable)) {
            bus.attention &= ~kAttnMaskable;
            return {true, false, irqVector};
        }
        return {};
    }

    void putCode(uint32_t address, const std::vector<uint8_t>& bytes) {
        std::memcpy(&code[address], bytes.data(), bytes.size());
    }
    void putCodeWord(uint32_t address, uint16_t w) {
        code[address] = static_cast<uint8_t>(w);
        code[address + 1] = static_cast<uint8_t>(w >> 8);
    }
    uint16_t dataWord(uint32_t address) const {
        return static_cast<uint16_t>(data[address] | data[address + 1] << 8);
    }

    Bus bus;
    std::vector<uint8_t> code;
    std::vector<uint8_t> data;
    uint16_t nmiVector = 0, irqVector = 0;
};

// A core on a flat bus. Programs start at 0x100 with SP = 0x8000 and stop at
// the first BRK.
struct FlatMachine {
    FlatMachine() : core(flat.bus) {
        core.options.breakStops = true;
        flat.putCodeWord(0, 0x8000);
        flat.putCodeWord(2, 0x0100);
    }

    void load(const ProgramBuilder& p) {
        flat.putCode(p.origin(), p.bytes());
        core.reset();
    }
    // Runs to the BRK that ends the program; returns the instructions run.
    uint64_t runToBreak(uint64_t limit = 1'000'000) {
        uint64_t total = 0;
        while (!core.halted() && total < limit) total += core.run(limit - total);
        return total;
    }

    FlatBus flat;
    Core core;
};

}  // namespace kv::simu8
