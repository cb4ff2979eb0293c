// Where the firmware keeps what the tests read and write, written down here
// independently of the firmware's own ram.inc, and the seal over its kept
// state: a signature, then a checksum of the body that follows it.
#pragma once

#include <cstdint>

namespace kv::firmware {

class FirmwareMachine;

namespace ram {

// The kept state (Ans, history, memories, modes), 0xD000 up to kKeptEnd.
constexpr uint32_t kSignature = 0xD000;  // "KV77"
constexpr uint32_t kChecksum = 0xD004;   // 16 bits, low byte first
constexpr uint32_t kBody = 0xD008;       // what the checksum covers, up to kKeptEnd
constexpr uint32_t kVersion = 0xD008;    // the layout of the kept state
constexpr uint8_t kLayoutVersion = 3;
// The layout before numbers had room for more digits (20 bytes a number).
constexpr uint8_t kOlderLayoutVersion = 2;
constexpr uint32_t kHistoryCount = 0xD00B;
constexpr uint32_t kAns = 0xD010;
constexpr uint32_t kMemoryA = 0xD200;
constexpr uint32_t kMemoryB = 0xD218;
constexpr uint32_t kKeptEnd = 0xD300;

// A number: sign, a spare byte, exponent (low, high), then 15 digits.
constexpr uint32_t kNumberSize = 24;
constexpr uint32_t kDigits = 4;
constexpr uint32_t kAnsFirstDigit = kAns + kDigits;

// The line editor.
constexpr uint32_t kEditorState = 0xD403;
constexpr uint32_t kErrorKind = 0xD40B;
constexpr uint8_t kStateResult = 1;
constexpr uint8_t kStateError = 2;

}  // namespace ram

// The seeded 16-bit byte sum of the kept state's body, as the firmware
// computes it.
uint16_t KeptStateChecksum(const FirmwareMachine& m);
// Writes that sum to the checksum: changed bytes of the body pass the check.
void Reseal(FirmwareMachine& m);
// The signature and `layoutVersion`, resealed: the firmware trusts the state.
void Seal(FirmwareMachine& m, uint8_t layoutVersion);
// Signature and checksum both hold.
bool IsSealed(const FirmwareMachine& m);

}  // namespace kv::firmware
