/*
 * Works out which interrupt requests are pending and which one the core takes next. The sources
 * come from the standard table or from host records; their enable and request bits stay in data
 * memory and are reached through access_, so firmware, host and controller see the same bytes.
 * setSources also derives the sorted register list that isRegister and clearRegisters depend on.
 * accept changes a request bit, so the caller must ask pending again afterwards.
 */
#include "simu8/InterruptController.h"

#include <algorithm>
#include <cstring>

namespace kv::simu8 {

std::vector<InterruptSource> standardInterruptSources() {
    struct Row {
        const char* name;
        uint16_t vector;
        uint32_t enable;
        uint8_t enableBit;
        uint32_t request;
        uint8_t requestBit;
    };
    // Row order matters: among requests of the same kind, accept takes the first pending one in
    // the list.
    static constexpr Row kRows[] = {
        {"WDTINT", 0x08, 0, 0, 0xF014, 0},         {"XI0INT", 0x0A, 0xF010, 1, 0xF014, 1},
        {"XI1INT", 0x0C, 0xF010, 2, 0xF014, 2},    {"XI2INT", 0x0E, 0xF010, 3, 0xF014, 3},
        {"XI3INT", 0x10, 0xF010, 4, 0xF014, 4},    {"TM0INT", 0x12, 0xF010, 5, 0xF014, 5},
        {"L256SINT", 0x14, 0xF010, 6, 0xF014, 6},  {"L1024SINT", 0x16, 0xF010, 7, 0xF014, 7},
        {"L4096SINT", 0x18, 0xF011, 0, 0xF015, 0}, {"L16384SINT", 0x1A, 0xF011, 1, 0xF015, 1},
        {"SIO0INT", 0x1C, 0xF011, 2, 0xF015, 2},   {"I2C0INT", 0x1E, 0xF011, 3, 0xF015, 3},
        {"I2C1INT", 0x20, 0xF011, 4, 0xF015, 4},   {"BENDINT", 0x22, 0xF011, 5, 0xF015, 5},
        {"BLOWINT", 0x24, 0xF011, 6, 0xF015, 6},   {"RTCINT", 0x26, 0xF011, 7, 0xF015, 7},
        {"AL0INT", 0x28, 0xF012, 0, 0xF016, 0},    {"AL1INT", 0x2A, 0xF012, 1, 0xF016, 1},
    };
    std::vector<InterruptSource> out;
    for (const Row& r : kRows)
        out.push_back({r.vector, r.enable, r.enableBit, r.request, r.requestBit, r.name});
    return out;
}

namespace {
// Assembles the value byte by byte, so records need no alignment: 14 F0 00 00 gives 0xF014. The
// top byte is made unsigned first because shifting 0x80 or more by 24 would not fit an int.
uint32_t le32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
}  // namespace

std::optional<std::vector<InterruptSource>> parseInterruptRecords(int32_t count,
                                                                  const void* records) {
    // The vector table has 64 slots below the SWI vectors.
    if (count < 0 || count > 64 || (count > 0 && records == nullptr)) return std::nullopt;
    const auto* bytes = static_cast<const uint8_t*>(records);
    std::vector<InterruptSource> out;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* r = bytes + static_cast<size_t>(i) * kInterruptRecordSize;
        InterruptSource s;
        // Kept at 32 bits until checked, so 0x10008 is refused instead of being cut down to 8.
        const uint32_t vector = le32(r);
        s.enableAddress = le32(r + 4);
        s.enableBit = r[8];
        s.requestAddress = le32(r + 12);
        s.requestBit = r[16];
        // Vectors are even because each slot holds a two-byte word: 0x0A passes, 0x0B does not. A
        // bit number above 7 would point outside its register byte.
        if (vector > 0xFE || (vector & 1) || s.enableBit > 7 || s.requestBit > 7)
            return std::nullopt;
        s.vector = static_cast<uint16_t>(vector);
        const char* name = reinterpret_cast<const char*>(r + 17);
        // A name may fill all 20 bytes without a closing zero.
        s.name.assign(name, strnlen(name, 20));
        out.push_back(std::move(s));
    }
    return out;
}

void InterruptController::setSources(std::vector<InterruptSource> sources) {
    sources_ = std::move(sources);
    registers_.clear();
    for (const InterruptSource& s : sources_) {
        if (!s.nonMaskable()) registers_.push_back(s.enableAddress);
        registers_.push_back(s.requestAddress);
    }
    // Sorting serves both unique, which drops only neighbouring duplicates, and the binary search
    // in isRegister. 0xF014, named by eight standard rows, ends up in the list once.
    std::sort(registers_.begin(), registers_.end());
    registers_.erase(std::unique(registers_.begin(), registers_.end()), registers_.end());
}

bool InterruptController::isRegister(uint32_t address) const {
    return std::binary_search(registers_.begin(), registers_.end(), address);
}

bool InterruptController::bit(uint32_t address, uint8_t bit) const {
    const uint8_t* p = access_(address);
    // An address without storage reads as a clear bit, so its source is never pending.
    return p && (*p >> bit & 1);
}

bool InterruptController::isPending(const InterruptSource& s) const {
    // A non-maskable source needs only its request bit; others need their enable bit as well.
    return bit(s.requestAddress, s.requestBit) &&
           (s.nonMaskable() || bit(s.enableAddress, s.enableBit));
}

InterruptController::Pending InterruptController::pending() const {
    Pending p;
    for (const InterruptSource& s : sources_) {
        if (!isPending(s)) continue;
        (s.nonMaskable() ? p.nonMaskable : p.maskable) = true;
    }
    return p;
}

std::optional<size_t> InterruptController::accept(bool nmiAllowed, bool maskableAllowed) {
    // Pass 0 looks at non-maskable sources and pass 1 at the rest, so a non-maskable request wins
    // wherever it stands in the list.
    for (int pass = 0; pass < 2; ++pass) {
        const bool wantNmi = pass == 0;
        if (wantNmi ? !nmiAllowed : !maskableAllowed) continue;
        for (size_t i = 0; i < sources_.size(); ++i) {
            const InterruptSource& s = sources_[i];
            if (s.nonMaskable() != wantNmi || !isPending(s)) continue;
            // Accepting a request clears its request bit.
            if (uint8_t* p = access_(s.requestAddress))
                *p = static_cast<uint8_t>(*p & ~(1u << s.requestBit));
            return i;
        }
    }
    return std::nullopt;
}

void InterruptController::clearRegisters() {
    // Whole bytes are cleared, including bits that belong to no source.
    for (uint32_t a : registers_)
        if (uint8_t* p = access_(a)) *p = 0;
}

}  // namespace kv::simu8
