#pragma once

#include <QImage>
#include <thread>

#include "emu/face/KeySource.h"

namespace kv::app {

// The companion library's keys and skin, with the skin's first copy made on
// a thread of its own while the window is built: the copy is 2.4 MB of fresh
// memory, slow to fault in, and the first picture waits for it. Every later
// skin is loaded when asked for, as the library's. The companion library must
// be loaded before Start.
class PrefetchedSkinKeys final : public kv::emu::face::KeySource {
  public:
    PrefetchedSkinKeys() = default;
    ~PrefetchedSkinKeys();
    PrefetchedSkinKeys(const PrefetchedSkinKeys&) = delete;
    PrefetchedSkinKeys& operator=(const PrefetchedSkinKeys&) = delete;

    void Start();

    int32_t GetKeyCount() const override;
    KeyRecord GetKeyRecord(int32_t index) const override;
    // The prefetched skin the first time (waiting for it), then a new one.
    QImage LoadSkinBitmap() const override;
    COLORREF GetPressColor() const override;

  private:
    mutable std::thread loader_;
    mutable QImage skin_;
};

}  // namespace kv::app
