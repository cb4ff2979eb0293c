/*
 * Counts the open batches, so a Commit inside one is only noted and the last batch to end calls
 * Sync once.
 */
#include "ui/settings/ProfileStore.h"

namespace kv::ui::settings {

void ProfileStore::Commit() {
    if (openBatches_ > 0) {
        commitPending_ = true;
        return;
    }
    Sync();
}

ProfileStore::WriteBatch::WriteBatch(ProfileStore& store) : store_(store) { ++store_.openBatches_; }

ProfileStore::WriteBatch::~WriteBatch() {
    // A batch in which nothing was committed ends without a Sync.
    if (--store_.openBatches_ > 0 || !store_.commitPending_) return;
    store_.commitPending_ = false;
    store_.Sync();
}

}  // namespace kv::ui::settings
