#include "simu8/ChipBus.h"

#include <algorithm>
#include <array>
#include <new>
#include <type_traits>

namespace kv::simu8 {

bool ChipConfig::valid() const {
    return codeFirst <= codeLast && codeLast < kCodeSpace && dataFirst <= dataLast &&
           dataLast < kDataSpace && romFirst <= romLast && romLast <= 0xFFFF;
}

// The bus lives on busMemory_ and is never destroyed but with it.
static_assert(std::is_trivially_destructible_v<Bus>);

ChipBus::ChipBus()
    : busMemory_(sizeof(Bus)),
      bus_(new (busMemory_.data()) Bus(Bus::OnZeroedStorage{})),
      code_(kCodeSpace),
      codeWritten_(kCodeSpace / 8),
      data_(0x10000),
      interrupts_([this](uint32_t a) { return storage(a); }) {
    bus_->code = code();
    bus_->device = this;
    configure(config_);
    setInterruptSources(standardInterruptSources());
}

bool ChipBus::configure(const ChipConfig& config) {
    if (!config.valid()) return false;
    config_ = config;
    const size_t size = std::max<size_t>(config_.dataLast + 1, 0x10000);
    // Most of the data space is never written (the code ranges hide their
    // share of it); it takes memory as the firmware writes it.
    data_.grow(size);
    pagesChanged();
    updateLines();
    return true;
}

void ChipBus::setInterruptSources(std::vector<InterruptSource> sources) {
    interrupts_.setSources(std::move(sources));
    pagesChanged();
    updateLines();
}

// The host sets the map up in several calls; the page table is built once,
// when the core is next let run (clearEvent). Until then the event bit keeps
// any core from running on the old table.
void ChipBus::pagesChanged() {
    pagesStale_ = true;
    bus_->raise(kAttnEvent);
}

ChipBus::Region ChipBus::classify(uint32_t a) const {
    const ChipConfig& c = config_;
    if (a < 0x10000) {
        if (a >= c.romFirst && a <= c.romLast && a >= c.codeFirst && a <= c.codeLast)
            return Region::CodeWindow;
        if (a >= kSfrFirst) return Region::Sfr;
    } else if (a >= c.codeFirst && a <= c.codeLast) {
        // Data segments that have code memory read it at the same address.
        return Region::CodeWindow;
    }
    if (a >= c.dataFirst && a <= c.dataLast) return Region::Ram;
    return Region::Unmapped;
}

uint8_t* ChipBus::storage(uint32_t address) {
    const Region r = classify(address);
    return r == Region::Ram || r == Region::Sfr ? &data()[address] : nullptr;
}

// The pages an edge of the map falls inside (not at their start), sorted:
// they go through the device byte by byte.
std::vector<uint32_t> ChipBus::cutPages() const {
    const ChipConfig& c = config_;
    const uint32_t edges[] = {c.romFirst,  c.romLast + 1,  c.codeFirst, c.codeLast + 1,
                              c.dataFirst, c.dataLast + 1, kSfrFirst};
    std::vector<uint32_t> pages;
    for (const uint32_t e : edges)
        if (e & (kPageSize - 1)) pages.push_back(e >> kPageBits);
    std::sort(pages.begin(), pages.end());
    return pages;
}

// Pages whose stores need the device: the SFRs, the doorbell and every
// interrupt register.
std::vector<uint32_t> ChipBus::slowWritePages() const {
    std::vector<uint32_t> pages{kSfrFirst >> kPageBits, kDoorbell >> kPageBits};
    for (const InterruptSource& s : interrupts_.sources()) {
        if (!s.nonMaskable()) pages.push_back(s.enableAddress >> kPageBits);
        pages.push_back(s.requestAddress >> kPageBits);
    }
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

void ChipBus::rebuildPages() {
    Bus& b = *bus_;
    // The table starts out empty; only a later map clears an old one.
    if (pagesBuilt_) clearPageTables();
    const std::vector<uint32_t> slow = slowWritePages();
    const std::vector<uint32_t> cut = cutPages();
    // Only segment 0 and the code and data ranges have pages with pointers.
    // The pages go up, so each sorted list is walked once per range.
    auto build = [&](uint32_t firstPage, uint32_t lastPage) {
        auto nextCut = cut.begin();
        auto nextSlow = slow.begin();
        for (uint32_t page = firstPage; page <= lastPage; ++page) {
            while (nextCut != cut.end() && *nextCut < page) ++nextCut;
            while (nextSlow != slow.end() && *nextSlow < page) ++nextSlow;
            if (nextCut != cut.end() && *nextCut == page) continue;
            const uint32_t first = page << kPageBits;
            switch (classify(first)) {
                case Region::CodeWindow:
                    b.readPage[page] = &code()[first];
                    break;
                case Region::Ram:
                case Region::Sfr:
                    b.readPage[page] = &data()[first];
                    if (nextSlow == slow.end() || *nextSlow != page)
                        b.writePage[page] = &data()[first];
                    break;
                case Region::Unmapped:
                    break;
            }
        }
    };
    const ChipConfig& c = config_;
    build(0, (0x10000 >> kPageBits) - 1);
    build(std::max(c.codeFirst, 0x10000u) >> kPageBits, c.codeLast >> kPageBits);
    build(std::max(c.dataFirst, 0x10000u) >> kPageBits, c.dataLast >> kPageBits);
    pagesStale_ = false;
    pagesBuilt_ = true;
}

void ChipBus::clearPageTables() {
    clearToZeroPages(bus_->readPage.data(), sizeof(bus_->readPage));
    clearToZeroPages(bus_->writePage.data(), sizeof(bus_->writePage));
}

void ChipBus::updateLines() {
    const InterruptController::Pending p = interrupts_.pending();
    bus_->attention &= ~(kAttnNmi | kAttnMaskable);
    bus_->raise((p.nonMaskable ? kAttnNmi : 0) | (p.maskable ? kAttnMaskable : 0));
}

uint8_t ChipBus::peek(uint32_t address) const {
    if (address >= kDataSpace) return 0;
    switch (classify(address)) {
        case Region::CodeWindow:
            return code()[address];
        case Region::Ram:
        case Region::Sfr:
            return data()[address];
        case Region::Unmapped:
            break;
    }
    return 0;
}

bool ChipBus::poke(uint32_t address, uint8_t value) {
    if (address >= kDataSpace) return false;
    uint8_t* p = storage(address);
    if (!p) return false;
    *p = value;
    if (interrupts_.isRegister(address)) updateLines();
    return true;
}

bool ChipBus::writeCode(uint32_t address, uint8_t value) {
    return writeCode(uint64_t{address}, &value, 1);
}

bool ChipBus::writeCode(uint64_t address, const uint8_t* bytes, uint64_t length) {
    const uint64_t first = std::max<uint64_t>(address, config_.codeFirst);
    const uint64_t end = std::min<uint64_t>(address + length, uint64_t{config_.codeLast} + 1);
    if (first < end) {
        std::copy(bytes + (first - address), bytes + (end - address), &code()[first]);
        for (uint64_t a = first; a < end; ++a) codeWritten()[a / 64] |= uint64_t{1} << (a % 64);
        bus_->codeChanged(static_cast<uint32_t>(first), static_cast<uint32_t>(end - 1));
    }
    return first == address && end == address + length;
}

// One pass over the written-byte bitmap, 64 code bytes at a time: blocks
// that the host never wrote (all of them, when the default comes first, as
// the host sets it up) are filled whole.
void ChipBus::setDefaultCode(uint16_t fill) {
    std::array<uint8_t, 64> pattern;
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<uint8_t>((i & 1) ? fill >> 8 : fill);
    for (uint32_t block = 0; block < kCodeSpace / 64; ++block) {
        const uint64_t written = codeWritten()[block];
        uint8_t* bytes = &code()[block * 64];
        if (written == 0) {
            std::copy(pattern.begin(), pattern.end(), bytes);
        } else if (written != ~uint64_t{0}) {
            for (unsigned i = 0; i < 64; ++i)
                if (!(written >> i & 1)) bytes[i] = pattern[i];
        }
    }
    bus_->codeChanged(0, kCodeSpace - 1);
}

bool ChipBus::takeServiceRequest() {
    const bool was = service_;
    service_ = false;
    return was;
}

void ChipBus::clearEvent() {
    if (pagesStale_) rebuildPages();
    if (!service_ && !standby_) bus_->attention &= ~kAttnEvent;
}

void ChipBus::reset() {
    interrupts_.clearRegisters();
    if (uint8_t* p = storage(kStandbyRegister)) *p = 0;
    service_ = false;
    standby_ = false;
    if (!pagesStale_) bus_->attention &= ~kAttnEvent;
    updateLines();
}

uint8_t ChipBus::read(uint32_t address) { return peek(address); }

void ChipBus::write(uint32_t address, uint8_t value) {
    uint8_t* p = storage(address);
    if (!p) return;  // code windows are read-only; nothing is mapped there
    if (address == kStandbyRegister) {
        // Bit 0 reads back 0: the core is awake whenever it can read it.
        *p = value & 0xFE;
        if (value & 1) {
            standby_ = true;
            bus_->raise(kAttnEvent);
        }
        return;
    }
    *p = value;
    if (address == kDoorbell) {
        service_ = true;
        bus_->raise(kAttnEvent);
    }
    if (interrupts_.isRegister(address)) updateLines();
}

AcceptedInterrupt ChipBus::acceptInterrupt(bool nmiAllowed, bool maskableAllowed) {
    const std::optional<size_t> i = interrupts_.accept(nmiAllowed, maskableAllowed);
    updateLines();
    if (!i) return {};
    const InterruptSource& s = interrupts_.sources()[*i];
    return {true, s.nonMaskable(), s.vector};
}

}  // namespace kv::simu8
