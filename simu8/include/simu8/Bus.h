// What the core sees of the machine around it: data memory as a table of
// 256-byte pages (RAM and ROM by pointer, everything else through a device),
// the code memory, and the interrupt lines.
#pragma once

#include <array>
#include <cstdint>

namespace kv::simu8 {

inline constexpr unsigned kPageBits = 8;
inline constexpr uint32_t kPageSize = 1u << kPageBits;
inline constexpr uint32_t kDataSpace = 1u << 24;  // 8-bit segment : 16-bit offset
inline constexpr uint32_t kDataPages = kDataSpace >> kPageBits;
inline constexpr uint32_t kCodeSpace = 1u << 20;  // 16 segments of 64 KiB

// Bits of Bus::attention. The core looks at the whole word between
// instructions whenever its countdown ends (see Bus), so anything that must
// interrupt straight-line execution raises a bit here with Bus::raise.
inline constexpr uint32_t kAttnNmi = 1;       // an enabled non-maskable request is pending
inline constexpr uint32_t kAttnMaskable = 2;  // an enabled maskable request is pending
inline constexpr uint32_t kAttnEvent = 4;     // the machine wants the run loop to return
inline constexpr uint32_t kAttnHalted = 8;    // the core has stopped itself

struct AcceptedInterrupt {
    bool taken = false;
    bool nonMaskable = false;
    uint16_t vector = 0;  // code address in segment 0 that holds the entry point
};

// Slow path for pages that have no pointer, and the interrupt controller.
class BusDevice {
  public:
    virtual uint8_t read(uint32_t address) = 0;
    virtual void write(uint32_t address, uint8_t value) = 0;
    // Picks the request the core may take now, clears its request bit and
    // returns its vector; nothing when no allowed request is pending.
    virtual AcceptedInterrupt acceptInterrupt(bool nmiAllowed, bool maskableAllowed) = 0;

  protected:
    ~BusDevice() = default;
};

struct Bus {
    // Every page starts without a pointer. A bus made on storage that is
    // zero already (ChipBus places its own on fresh zero pages) skips
    // writing the 1 MB of nulls, which would make every page resident.
    struct OnZeroedStorage {};
    Bus() : readPage{}, writePage{} {}
    explicit Bus(OnZeroedStorage) {}

    std::array<const uint8_t*, kDataPages> readPage;
    std::array<uint8_t*, kDataPages> writePage;
    const uint8_t* code = nullptr;  // kCodeSpace bytes
    BusDevice* device = nullptr;
    uint32_t attention = 0;

    // The budget and attention share one test: while the core runs it
    // charges `countdown` a block of instructions at a time, as it enters the
    // block, and looks at `attention` (and at its budget) when the countdown
    // would fall below 0. Raising attention during a run puts the rest of the
    // countdown aside, so the instruction doing it is the last before the
    // look (the core tests the countdown after every access that may reach a
    // device). Between runs both are 0.
    int64_t countdown = 0;
    int64_t setAside = 0;
    void raise(uint32_t bits) {
        attention |= bits;
        setAside += countdown;
        countdown = 0;
    }

    // Code bytes written since the core last ran (none while first > last).
    // The core runs from a decoded copy of code memory: whoever writes code
    // between runs reports it here, and the core decodes those words again.
    uint32_t codeChangedFirst = kCodeSpace;
    uint32_t codeChangedLast = 0;
    void codeChanged(uint32_t first, uint32_t last) {
        if (first < codeChangedFirst) codeChangedFirst = first;
        if (last > codeChangedLast) codeChangedLast = last;
    }
};

}  // namespace kv::simu8
