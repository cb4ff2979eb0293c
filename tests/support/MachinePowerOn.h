// Puts a simulated machine back to the state a new one starts in, keeping its
// code memory. A new simu8::Machine takes megabytes of fresh memory, which
// under the sanitizers costs more than a short run on it: the fuzz targets
// and the firmware machine keep one and bring it back between runs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "simu8/InterruptController.h"
#include "simu8/Machine.h"

namespace kv::tests::support {

// Clears every data byte the current map gives storage to (RAM and SFRs):
// whole pages through the bus's page pointers, pages that show code memory
// not at all, the others byte by byte where not 0 already.
inline void clearDataMemory(simu8::Machine& m) {
    m.chip.clearEvent();  // the page table follows the current map
    simu8::Bus& bus = m.chip.bus();
    auto clear = [&](uint32_t first, uint32_t last) {
        for (uint32_t page = first >> simu8::kPageBits; page <= last >> simu8::kPageBits; ++page) {
            if (uint8_t* bytes = bus.writePage[page]) {
                std::fill_n(bytes, simu8::kPageSize, uint8_t{0});
                continue;
            }
            const uint8_t* read = bus.readPage[page];
            const std::less<const uint8_t*> before;
            if (read && !before(read, bus.code) && before(read, bus.code + simu8::kCodeSpace))
                continue;  // a window onto code memory
            // Most of these bytes are 0 already, and a poke costs far more
            // than a peek (it may have to tell the interrupt lines).
            const uint32_t start = page << simu8::kPageBits;
            for (uint32_t a = start; a < start + simu8::kPageSize; ++a)
                if (m.chip.peek(a) != 0) m.chip.poke(a, 0);
        }
    };
    const simu8::ChipConfig& c = m.chip.config();
    clear(simu8::kSfrFirst, 0xFFFF);
    if (c.dataFirst <= c.dataLast) clear(c.dataFirst, c.dataLast);
}

// The map, interrupt sources, core options and counters of a new machine,
// then the reset, which forgets the decoded code. Memory is left alone.
inline void powerOnSettings(simu8::Machine& m) {
    // The same map or sources again would only have the same page table
    // built anew, which takes longer than many a run.
    const simu8::ChipConfig& map = m.chip.config();
    const simu8::ChipConfig own{};
    if (map.codeFirst != own.codeFirst || map.codeLast != own.codeLast ||
        map.dataFirst != own.dataFirst || map.dataLast != own.dataLast ||
        map.romFirst != own.romFirst || map.romLast != own.romLast)
        m.chip.configure(own);
    static const std::vector<simu8::InterruptSource> standard = simu8::standardInterruptSources();
    auto same = [](const simu8::InterruptSource& a, const simu8::InterruptSource& b) {
        return a.vector == b.vector && a.enableAddress == b.enableAddress &&
               a.enableBit == b.enableBit && a.requestAddress == b.requestAddress &&
               a.requestBit == b.requestBit && a.name == b.name;
    };
    const std::vector<simu8::InterruptSource>& sources = m.chip.interrupts().sources();
    if (!std::equal(sources.begin(), sources.end(), standard.begin(), standard.end(), same))
        m.chip.setInterruptSources(standard);
    m.core.options = simu8::CoreOptions{};
    m.core.interruptsTaken = 0;
    m.core.lastVector = 0;
    m.reset();
}

// What a new machine has, but for code memory, which the caller puts back:
// data memory cleared under the map the last run used (the only one its
// stores can have reached), then the settings of a new machine.
inline void powerOn(simu8::Machine& m) {
    clearDataMemory(m);
    powerOnSettings(m);
}

}  // namespace kv::tests::support
