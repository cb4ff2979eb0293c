#include "ProfileStore.h"

#include "MemoryProfileStore.h"

namespace {

ProfileStore* g_current = nullptr;

}  // namespace

ProfileStore& ProfileStore::Current() {
    // Until the application installs its file store, values live in memory,
    // so nothing written before start-up is lost or reaches a stray file.
    static MemoryProfileStore fallback;
    return g_current ? *g_current : fallback;
}

void ProfileStore::SetCurrent(ProfileStore* store) { g_current = store; }

void ProfileStore::Commit() {
    if (openBatches_ > 0) {
        commitPending_ = true;
        return;
    }
    Sync();
}

ProfileStore::WriteBatch::WriteBatch(ProfileStore& store) : store_(store) { ++store_.openBatches_; }

ProfileStore::WriteBatch::~WriteBatch() {
    if (--store_.openBatches_ > 0 || !store_.commitPending_) return;
    store_.commitPending_ = false;
    store_.Sync();
}
