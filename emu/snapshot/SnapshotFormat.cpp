/*
 * Lays out and checks the snapshot's bytes: RAM, marker, both names, then a trailer with the
 * checksum. BuildSnapshotRecord makes the record and BuildSnapshotBody appends the trailer. For
 * reading, SnapshotChecksumHolds tests the sum and ExtractCalcRam the marker and names; neither
 * calls the other, so a caller that wants both checks makes both calls.
 */
#include "emu/snapshot/SnapshotFormat.h"

#include <algorithm>

namespace kv::emu::snapshot {
namespace {

constexpr size_t kMarkerOffset = emu::host::CALC_RAM_SIZE;
constexpr size_t kModelOffset = kMarkerOffset + 4;

// UTF-16 little-endian bytes of text, then `terminatorBytes` zero bytes.
std::vector<uint8_t> Utf16Le(std::u16string_view text, size_t terminatorBytes) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 2 + terminatorBytes);
    for (char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    bytes.insert(bytes.end(), terminatorBytes, 0);
    return bytes;
}

// The model name keeps only the first byte of its terminator.
std::vector<uint8_t> ModelBytes(std::u16string_view model) { return Utf16Le(model, 1); }
std::vector<uint8_t> ApplicationBytes(std::u16string_view app) { return Utf16Le(app, 2); }

}  // namespace

uint16_t SnapshotChecksum(std::span<const uint8_t> data) {
    uint32_t sum = 0;
    for (uint8_t b : data) sum += b;
    // The negated sum: 0x1234 gives 0xEDCC, and the two add up to 0 in 16 bits. A sum of 0 gives
    // 0x10000, which the cast turns into 0.
    return static_cast<uint16_t>(0x10000u - (sum & 0xFFFFu));
}

size_t SnapshotRecordLength(std::u16string_view model, std::u16string_view application) {
    // Must match what BuildSnapshotRecord appends: names of 4 and 3 units take 8 + 1 and 6 + 2
    // bytes after the marker.
    return kModelOffset + 2 * model.size() + 1 + 2 * application.size() + 2;
}

std::vector<uint8_t> BuildSnapshotRecord(std::span<const uint8_t, emu::host::CALC_RAM_SIZE> ram,
                                         std::u16string_view model,
                                         std::u16string_view application) {
    std::vector<uint8_t> record(ram.begin(), ram.end());
    for (int shift = 0; shift < 32; shift += 8) {
        record.push_back(static_cast<uint8_t>(kSnapshotMarker >> shift));
    }
    const auto modelBytes = ModelBytes(model);
    const auto appBytes = ApplicationBytes(application);
    record.insert(record.end(), modelBytes.begin(), modelBytes.end());
    record.insert(record.end(), appBytes.begin(), appBytes.end());
    return record;
}

std::vector<uint8_t> BuildSnapshotBody(std::span<const uint8_t> record) {
    std::vector<uint8_t> body(record.begin(), record.end());
    body.resize(record.size() + kTrailerSize, 0);
    // The sum takes in 12 zero trailer bytes, which do not change it. SnapshotChecksumHolds looks
    // for the two checksum bytes at size - 4 and size - 2, so both functions agree only while
    // kTrailerSize is 16.
    const uint16_t checksum = SnapshotChecksum(std::span(body).first(record.size() + 12));
    body[record.size() + 12] = static_cast<uint8_t>(checksum >> 8);
    body[record.size() + 14] = static_cast<uint8_t>(checksum & 0xFF);
    return body;
}

bool SnapshotChecksumHolds(std::span<const uint8_t> body) {
    const size_t size = body.size();
    if (size < 4) return false;
    const uint16_t stored = static_cast<uint16_t>(body[size - 4] << 8 | body[size - 2]);
    return SnapshotChecksum(body.first(size - 4)) == stored;
}

std::optional<CalcRam> ExtractCalcRam(std::span<const uint8_t> body, std::u16string_view model,
                                      std::u16string_view application) {
    // Keeps the fixed-offset reads below in range; a longer body passes, since the trailer follows
    // the record.
    if (body.size() < SnapshotRecordLength(model, application)) return std::nullopt;
    uint32_t marker = 0;
    for (int i = 3; i >= 0; --i) marker = marker << 8 | body[kMarkerOffset + i];
    if (marker != kSnapshotMarker) return std::nullopt;
    const auto modelBytes = ModelBytes(model);
    const auto appBytes = ApplicationBytes(application);
    const auto storedModel = body.subspan(kModelOffset, modelBytes.size());
    const auto storedApp = body.subspan(kModelOffset + modelBytes.size(), appBytes.size());
    // The terminators are compared too, so a stored application "ab" does not pass for "a".
    if (!std::ranges::equal(storedModel, modelBytes) || !std::ranges::equal(storedApp, appBytes)) {
        return std::nullopt;
    }
    CalcRam ram;
    std::copy_n(body.begin(), emu::host::CALC_RAM_SIZE, ram.begin());
    return ram;
}

}  // namespace kv::emu::snapshot
