#include "simu8/ChipBus.h"

#include <algorithm>

namespace simu8 {

bool ChipConfig::valid() const {
    return codeFirst <= codeLast && codeLast < kCodeSpace && dataFirst <= dataLast &&
           dataLast < kDataSpace && romFirst <= romLast && romLast <= 0xFFFF;
}

ChipBus::ChipBus()
    : bus_(std::make_unique<Bus>()),
      code_(kCodeSpace, 0),
      codeWritten_(kCodeSpace, false),
      interrupts_([this](uint32_t a) { return storage(a); }) {
    bus_->code = code_.data();
    bus_->device = this;
    configure(config_);
    setInterruptSources(standardInterruptSources());
}

bool ChipBus::configure(const ChipConfig& config) {
    if (!config.valid()) return false;
    config_ = config;
    const size_t size = std::max<size_t>(config_.dataLast + 1, 0x10000);
    if (data_.size() < size) data_.resize(size, 0);
    rebuildPages();
    updateLines();
    return true;
}

void ChipBus::setInterruptSources(std::vector<InterruptSource> sources) {
    interrupts_.setSources(std::move(sources));
    rebuildPages();
    updateLines();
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
    return r == Region::Ram || r == Region::Sfr ? &data_[address] : nullptr;
}

// A page is uniform when no edge of the map falls inside it.
bool ChipBus::uniformPage(uint32_t page) const {
    const uint32_t first = page << kPageBits, end = first + kPageSize;
    const ChipConfig& c = config_;
    const uint32_t edges[] = {c.romFirst,  c.romLast + 1,  c.codeFirst, c.codeLast + 1,
                              c.dataFirst, c.dataLast + 1, kSfrFirst};
    return std::none_of(std::begin(edges), std::end(edges),
                        [&](uint32_t e) { return e > first && e < end; });
}

bool ChipBus::slowWritePage(uint32_t page) const {
    if (page == kSfrFirst >> kPageBits || page == kDoorbell >> kPageBits) return true;
    return std::any_of(interrupts_.sources().begin(), interrupts_.sources().end(),
                       [&](const InterruptSource& s) {
                           return (!s.nonMaskable() && s.enableAddress >> kPageBits == page) ||
                                  s.requestAddress >> kPageBits == page;
                       });
}

void ChipBus::rebuildPages() {
    Bus& b = *bus_;
    for (uint32_t page = 0; page < kDataPages; ++page) {
        b.readPage[page] = nullptr;
        b.writePage[page] = nullptr;
        if (!uniformPage(page)) continue;
        const uint32_t first = page << kPageBits;
        switch (classify(first)) {
            case Region::CodeWindow:
                b.readPage[page] = &code_[first];
                break;
            case Region::Ram:
            case Region::Sfr:
                b.readPage[page] = &data_[first];
                if (!slowWritePage(page)) b.writePage[page] = &data_[first];
                break;
            case Region::Unmapped:
                break;
        }
    }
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
            return code_[address];
        case Region::Ram:
        case Region::Sfr:
            return data_[address];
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
    if (address < config_.codeFirst || address > config_.codeLast) return false;
    code_[address] = value;
    codeWritten_[address] = true;
    bus_->codeChanged(address, address);
    return true;
}

void ChipBus::setDefaultCode(uint16_t fill) {
    for (uint32_t a = 0; a < kCodeSpace; ++a)
        if (!codeWritten_[a]) code_[a] = static_cast<uint8_t>((a & 1) ? fill >> 8 : fill);
    bus_->codeChanged(0, kCodeSpace - 1);
}

bool ChipBus::takeServiceRequest() {
    const bool was = service_;
    service_ = false;
    return was;
}

void ChipBus::clearEvent() {
    if (!service_ && !standby_) bus_->attention &= ~kAttnEvent;
}

void ChipBus::reset() {
    interrupts_.clearRegisters();
    if (uint8_t* p = storage(kStandbyRegister)) *p = 0;
    service_ = false;
    standby_ = false;
    bus_->attention &= ~kAttnEvent;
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

}  // namespace simu8
