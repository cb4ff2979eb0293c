/*
 * Forwards key data to the companion library and hands out one skin loaded ahead by a worker
 * thread.
 */
#include "app/PrefetchedSkinKeys.h"

#include <utility>

#include "emu/face/CompanionKeySource.h"

namespace kv::app {

namespace {

const kv::emu::face::KeySource& Library() { return kv::emu::face::CompanionKeySource(); }

}  // namespace

PrefetchedSkinKeys::~PrefetchedSkinKeys() {
    if (loader_.joinable()) loader_.join();
}

void PrefetchedSkinKeys::Start() {
    if (loader_.joinable() || !skin_.isNull()) return;
    loader_ = std::thread([this] { skin_ = Library().LoadSkinBitmap(); });
}

int32_t PrefetchedSkinKeys::GetKeyCount() const { return Library().GetKeyCount(); }

KeyRecord PrefetchedSkinKeys::GetKeyRecord(int32_t index) const {
    return Library().GetKeyRecord(index);
}

QImage PrefetchedSkinKeys::LoadSkinBitmap() const {
    // The join makes reading skin_ safe, as no lock guards it. The exchange then empties skin_, so
    // the next call, or one after a failed prefetch, loads from the library.
    if (loader_.joinable()) loader_.join();
    if (!skin_.isNull()) return std::exchange(skin_, {});
    return Library().LoadSkinBitmap();
}

COLORREF PrefetchedSkinKeys::GetPressColor() const { return Library().GetPressColor(); }

}  // namespace kv::app
