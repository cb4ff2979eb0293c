// Calculator data addresses and firmware service codes the host relies on.
#pragma once

#include <cstdint>

namespace kv::emu::host {

// Data memory map of the calculator.
inline constexpr std::uint32_t CALC_RAM_ADDR = 0xD000;
inline constexpr std::uint32_t CALC_RAM_SIZE = 8192;
inline constexpr std::uint32_t LCD_VRAM_ADDR = 0xF800;
inline constexpr std::uint32_t LCD_VRAM_SIZE = 2048;
inline constexpr std::uint32_t SETUP_CLEAR_REG = 0xF050;
inline constexpr std::uint32_t TIMER0_DATA_ADDR = 0xF020;  // low byte; high byte at +1
inline constexpr std::uint32_t INT_ENABLE_REG0 = 0xF010;
inline constexpr std::uint32_t INT_ENABLE_REG1 = 0xF011;
inline constexpr std::uint32_t INT_ENABLE_REG2 = 0xF012;
inline constexpr std::uint32_t INT_REQUEST_REG0 = 0xF014;
inline constexpr std::uint32_t INT_REQUEST_REG1 = 0xF015;
inline constexpr std::uint32_t INT_REQUEST_REG2 = 0xF016;
inline constexpr std::uint32_t ROM_VER_PART1_ADDR = 0x3FFEE;  // 6 bytes
inline constexpr std::uint32_t ROM_VER_PART2_ADDR = 0x3FFF4;  // 2 bytes
inline constexpr std::uint32_t ROM_VER_PART3_ADDR = 0x3FFF6;  // 2 bytes

// The firmware's service mailbox.
inline constexpr std::uint32_t EMU_MBOX_AREA = 0x48DFF;
inline constexpr std::uint32_t EMU_MBOX_AREA_SIZE = 256;
inline constexpr std::uint32_t EMU_MBOX_COMMAND = 0x48E00;
inline constexpr std::uint32_t EMU_MBOX_KEY0 = 0x48E01;
inline constexpr std::uint32_t EMU_MBOX_KEY1 = 0x48E02;
inline constexpr std::uint32_t EMU_MBOX_TEXT = 0x4A800;

// Request bits in INT_REQUEST_REG0 that end a service.
inline constexpr std::uint32_t TM0INT_BIT = 5;  // done, or no key in time
inline constexpr std::uint32_t XI0INT_BIT = 1;  // a key is in the mailbox

// Service codes at EMU_MBOX_COMMAND; 0 and 8 to 255 are timer waits.
inline constexpr std::uint8_t EMU_SVC_TIMER_WAIT = 0;
inline constexpr std::uint8_t EMU_SVC_KEY_WAIT = 1;
inline constexpr std::uint8_t EMU_SVC_BUSY_POLL = 2;
inline constexpr std::uint8_t EMU_SVC_NOTICE = 3;
inline constexpr std::uint8_t EMU_SVC_REPAINT = 4;
inline constexpr std::uint8_t EMU_SVC_QR_TEXT_LARGE = 5;
inline constexpr std::uint8_t EMU_SVC_QR_END = 6;
inline constexpr std::uint8_t EMU_SVC_QR_TEXT_SMALL = 7;

// Which QR template the picture uses.
inline constexpr std::int32_t QR_KIND_SMALL = 3;
inline constexpr std::int32_t QR_KIND_LARGE = 11;

}  // namespace kv::emu::host
