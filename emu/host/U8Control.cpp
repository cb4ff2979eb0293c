#include "emu/host/U8Control.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "emu/host/InterruptTable.h"
#include "platform/codepage/Codepage.h"

namespace kv::emu::host {

U8Control::U8Control(const HostBindings& bindings) : bindings_(bindings) {}

U8Control::~U8Control() {
    StopSimulator();
    FreeQrText();
}

void U8Control::PrepareSimulator(const HostBindings& bindings) {
    const SimApi& sim = bindings.sim;
    sim.SetMemoryModel(1);
    sim.SetCodeMemorySize(0x00000, 0x3FFFF);
    sim.SetDataMemorySize(0x0D000, 0x8FFFF);
    sim.SetRomWindowSize(0x0000, 0xCFFF);
    sim.SetCodeMemoryDefaultCode(0);
    auto table = MakeInterruptTable();
    sim.SetInterruptTable(kInterruptSourceCount, table.data());
    sim.SetWait(0);
    std::array<std::uint8_t, EMU_MBOX_AREA_SIZE> zeros{};
    sim.WriteDataMemory(EMU_MBOX_AREA, EMU_MBOX_AREA_SIZE, zeros.data());
    // The whole image is in code memory before the CPU is first reset.
    for (FirmwareLoader load : bindings.loaders) {
        if (load != nullptr) load();
    }
}

void U8Control::SetUpSimulator(platform::messages::WindowHandle mainWindow, bool prepared) {
    const SimApi& sim = bindings_.sim;
    mainWindow_ = std::move(mainWindow);
    stopping_ = false;
    if (!prepared) PrepareSimulator(bindings_);
    sim.SetCallbackFunc(&U8Control::OnSimulatorEvent, this);
    WriteByte(SETUP_CLEAR_REG, 0);  // "cold start" for the firmware
    ResetSimulator();
    sim.SimStart();
}

void U8Control::ResetSimulator() {
    ++resets_;
    waker_.Notify();  // a wait of the firmware that is going ends now
    WriteByte(EMU_MBOX_KEY0, 0);
    WriteByte(EMU_MBOX_KEY1, 0);
    Vram blank{};
    {
        std::lock_guard lock(vramLock_);
        vramCopy_ = blank;
    }
    bindings_.sim.WriteDataMemory(LCD_VRAM_ADDR, LCD_VRAM_SIZE, blank.data());
    bindings_.sim.SimReset();
    FreeQrText();
}

void U8Control::ResetAll() {
    Send(platform::messages::WM_EMU_QR_DISPLAY, 0, 0);
    EmptyQueue();
    ResetSimulator();
}

// No pause after the stop: SimStop lets no callback start once it has
// returned, and the one in progress, if any, is waited for here.
void U8Control::StopSimulator() {
    stopping_ = true;
    waker_.Notify();
    bindings_.sim.SimStop();
    WaitForCallbacks();
}

void U8Control::ReadRomVersion(char16_t* part1, char16_t* part2, char16_t* part3) {
    char a[7] = {};
    char b[3] = {};
    std::uint8_t c[2] = {};
    bindings_.sim.ReadDataMemory(ROM_VER_PART1_ADDR, 6, a);
    bindings_.sim.ReadDataMemory(ROM_VER_PART2_ADDR, 2, b);
    bindings_.sim.ReadDataMemory(ROM_VER_PART3_ADDR, 2, c);
    char h[5];
    std::snprintf(h, sizeof h, "%02x%02x", c[0], c[1]);
    CopyAnsiToWide(a, part1, 7);
    CopyAnsiToWide(b, part2, 3);
    CopyAnsiToWide(h, part3, 5);
}

std::int32_t U8Control::CopyAnsiToWide(const char* text, char16_t* out, std::int32_t size) {
    if (out == nullptr || size <= 0) return 0;
    out[0] = 0;
    if (text == nullptr) return 0;
    std::u16string wide = platform::codepage::AnsiToWide(text);
    auto needed = static_cast<std::int32_t>(wide.size()) + 1;
    // A text longer than the buffer is cut, never overrun.
    const std::int32_t count = std::min(needed, size);
    std::memcpy(out, wide.data(), static_cast<std::size_t>(count - 1) * sizeof(char16_t));
    out[count - 1] = 0;
    return count;
}

bool U8Control::WriteCalcRam(const std::uint8_t* ram) {
    return bindings_.sim.WriteDataMemory(CALC_RAM_ADDR, CALC_RAM_SIZE, ram) == 0;
}

bool U8Control::ReadCalcRam(std::uint8_t* ram) {
    return bindings_.sim.ReadDataMemory(CALC_RAM_ADDR, CALC_RAM_SIZE, ram) == 0;
}

U8Control::Vram U8Control::VramCopy() const {
    std::lock_guard lock(vramLock_);
    return vramCopy_;
}

std::shared_ptr<const std::string> U8Control::QrText() const {
    std::lock_guard lock(qrLock_);
    return qrText_;
}

std::int32_t U8Control::QrKind() const {
    std::lock_guard lock(qrLock_);
    return qrKind_;
}

void U8Control::RefreshVramCopy() {
    // Read outside the lock: a drawing never waits for the simulator.
    Vram fresh;
    bindings_.sim.ReadDataMemory(LCD_VRAM_ADDR, LCD_VRAM_SIZE, fresh.data());
    std::lock_guard lock(vramLock_);
    vramCopy_ = fresh;
}

void U8Control::FreeQrText() {
    std::shared_ptr<const std::string> dropped;
    std::lock_guard lock(qrLock_);
    dropped.swap(qrText_);  // a reader holding the text keeps it alive
}

bool U8Control::TakeBreakKey() {
    std::int32_t id0 = 0;
    std::int32_t id1 = 0;
    if (!PopKey(id0, id1)) return false;
    return bindings_.isBreakKey(id0, id1);
}

void U8Control::Send(platform::messages::UINT message, platform::messages::WPARAM wParam,
                     platform::messages::LPARAM lParam) {
    platform::messages::SendMessageW(mainWindow_, message, wParam, lParam);
}

// Every service ends here; one that a reset overtook (the reset key pressed
// on the window while it waited for the window) answers nobody.
void U8Control::RaiseInterrupt(std::uint32_t bit) {
    if (ResetSinceRequest()) return;
    bindings_.sim.WriteBitDataMemory(INT_REQUEST_REG0, bit, 1);
}

std::uint8_t U8Control::ReadByte(std::uint32_t address) {
    std::uint8_t value = 0;
    bindings_.sim.ReadDataMemory(address, 1, &value);
    return value;
}

void U8Control::WriteByte(std::uint32_t address, std::uint8_t value) {
    bindings_.sim.WriteDataMemory(address, 1, &value);
}

}  // namespace kv::emu::host
