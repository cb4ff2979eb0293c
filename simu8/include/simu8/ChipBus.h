// The chip around the core: code memory, the ROM window and code mirrors in
// data memory, RAM, the special-function registers, the interrupt controller,
// the service doorbell and standby. See simu8/README.md for the whole map.
#pragma once

#include <cstdint>
#include <vector>

#include "simu8/Bus.h"
#include "simu8/InterruptController.h"
#include "simu8/ZeroPages.h"

namespace kv::simu8 {

inline constexpr uint32_t kSfrFirst = 0xF000;         // SFRs and display memory, segment 0
inline constexpr uint32_t kStandbyRegister = 0xF009;  // SBYCON: bit 0 written 1 = standby
inline constexpr uint32_t kDoorbell = 0x48E00;        // CPU store here = service request

struct ChipConfig {
    uint32_t codeFirst = 0x00000, codeLast = 0x3FFFF;
    uint32_t dataFirst = 0x0D000, dataLast = 0x8FFFF;
    uint32_t romFirst = 0x0000, romLast = 0xCFFF;  // window onto code segment 0

    bool valid() const;
};

class ChipBus final : public BusDevice {
  public:
    ChipBus();
    ChipBus(const ChipBus&) = delete;
    ChipBus& operator=(const ChipBus&) = delete;

    Bus& bus() { return *bus_; }

    // Changes the map (the page table follows before the core next runs);
    // data and code memory keep their contents.
    bool configure(const ChipConfig& config);
    const ChipConfig& config() const { return config_; }

    void setInterruptSources(std::vector<InterruptSource> sources);
    const InterruptController& interrupts() const { return interrupts_; }

    // Host access: no doorbell and no standby, but interrupt requests written
    // here are seen at once. Bytes outside memory read as 0; writes to them
    // (and to the read-only code windows) are dropped and reported false.
    uint8_t peek(uint32_t address) const;
    bool poke(uint32_t address, uint8_t value);

    // Code memory: bytes outside the configured range are refused.
    bool writeCode(uint32_t address, uint8_t value);
    // The same for `length` bytes; false when any of them was outside.
    bool writeCode(uint64_t address, const uint8_t* bytes, uint64_t length);
    uint8_t codeByte(uint32_t address) const { return code()[address & (kCodeSpace - 1)]; }
    // Fills every code byte that was never written with the 16-bit word `fill`.
    void setDefaultCode(uint16_t fill);

    // Firmware events.
    bool serviceRequested() const { return service_; }
    bool takeServiceRequest();
    bool inStandby() const { return standby_; }
    // An enabled request is pending: what ends standby.
    bool wakePending() const { return bus_->attention & (kAttnNmi | kAttnMaskable); }
    void leaveStandby() { standby_ = false; }
    // Lets the core run on once every event has been handled; brings the
    // page table up to date first when the map has changed.
    void clearEvent();

    // Chip reset: interrupt enable and request registers and SBYCON to 0,
    // pending service and standby dropped. Memory keeps its contents.
    void reset();

    // BusDevice
    uint8_t read(uint32_t address) override;
    void write(uint32_t address, uint8_t value) override;
    AcceptedInterrupt acceptInterrupt(bool nmiAllowed, bool maskableAllowed) override;

  private:
    enum class Region : uint8_t { Unmapped, CodeWindow, Ram, Sfr };
    Region classify(uint32_t address) const;
    std::vector<uint32_t> cutPages() const;
    std::vector<uint32_t> slowWritePages() const;
    void pagesChanged();
    void rebuildPages();
    void clearPageTables();
    void updateLines();
    uint8_t* storage(uint32_t address);

    uint8_t* code() const { return static_cast<uint8_t*>(code_.data()); }
    uint64_t* codeWritten() const { return static_cast<uint64_t*>(codeWritten_.data()); }
    uint8_t* data() const { return static_cast<uint8_t*>(data_.data()); }

    ZeroPages busMemory_;  // the bus's page tables start all null without a write
    Bus* bus_;
    ChipConfig config_;
    ZeroPages code_;         // kCodeSpace bytes
    ZeroPages codeWritten_;  // one bit per code byte the host wrote
    ZeroPages data_;         // RAM and SFR bytes, indexed by data address
    InterruptController interrupts_;
    bool service_ = false;
    bool standby_ = false;
    bool pagesStale_ = false;
    bool pagesBuilt_ = false;
};

}  // namespace kv::simu8
