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
