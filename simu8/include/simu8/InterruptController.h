// The chip's interrupt sources: which enable and request bits in data memory
// belong to which vector, and which request the core may take next.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kv::simu8 {

struct InterruptSource {
    uint16_t vector = 0;         // address of the entry in the vector table
    uint32_t enableAddress = 0;  // 0: the source has no enable bit and is non-maskable
    uint8_t enableBit = 0;
    uint32_t requestAddress = 0;
    uint8_t requestBit = 0;
    std::string name;

    bool nonMaskable() const { return enableAddress == 0; }
};

inline constexpr size_t kInterruptRecordSize = 40;

// The chip's own 18 sources, the same that the host hands over.
std::vector<InterruptSource> standardInterruptSources();

// Parses `count` little-endian records of 40 bytes. Nothing when the count is
// out of range or a record names a bit above 7 or a vector outside the table.
std::optional<std::vector<InterruptSource>> parseInterruptRecords(int32_t count,
                                                                  const void* records);

class InterruptController {
  public:
    // Gives the storage byte of a data address, or nullptr when it has none.
    using RegisterAccess = std::function<uint8_t*(uint32_t)>;

    explicit InterruptController(RegisterAccess access) : access_(std::move(access)) {}

    void setSources(std::vector<InterruptSource> sources);
    const std::vector<InterruptSource>& sources() const { return sources_; }

    // True for the data addresses of every enable and request register.
    bool isRegister(uint32_t address) const;

    struct Pending {
        bool nonMaskable = false;
        bool maskable = false;
    };
    // Requests that are set and enabled (a non-maskable source needs no enable).
    Pending pending() const;

    // Takes the first pending non-maskable source when allowed, else the
    // first pending maskable one when allowed (table order is priority), and
    // clears its request bit. Returns its index.
    std::optional<size_t> accept(bool nmiAllowed, bool maskableAllowed);

    // Clears every enable and request register (chip reset).
    void clearRegisters();

  private:
    bool isPending(const InterruptSource& s) const;
    bool bit(uint32_t address, uint8_t bit) const;

    RegisterAccess access_;
    std::vector<InterruptSource> sources_;
    std::vector<uint32_t> registers_;
};

}  // namespace kv::simu8
