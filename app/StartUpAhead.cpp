#include "app/StartUpAhead.h"

#include <string.h>

#include "emu/host/U8Control.h"
#include "emu/snapshot/SnapshotCipher.h"
#include "emu/snapshot/SnapshotKey.h"
#include "platform/crypto/CryptoLibrary.h"
#include "platform/settings/HostSettings.h"
#include "platform/settings/MemoryHostSettings.h"

namespace kv::app {

StartUpAhead::StartUpAhead(const emu::host::HostBindings& bindings)
    : simulator_([bindings] {
          emu::host::U8Control::PrepareSimulator(bindings);
          // Loaded here, while the application object connects, libcrypto
          // holds the loader's lock before the window's thread loads the
          // companion library, not while it does.
          platform::crypto::CryptoLibrary::Get();
      }) {}

StartUpAhead::~StartUpAhead() {
    if (simulator_.joinable()) simulator_.join();
    if (key_.joinable()) key_.join();
}

void StartUpAhead::WaitForSimulator() {
    if (simulator_.joinable()) simulator_.join();
}

void StartUpAhead::StartSnapshotKey(std::string password) {
    if (key_.joinable()) return;
    key_ = std::thread([this, phrase = password]() mutable {
        // A failure here is not reported: the key is then made again when it
        // is needed, and that attempt writes LAST_ER.
        kv::platform::settings::MemoryHostSettings scratch;
        keyAhead_ = kv::emu::snapshot::AcquireSnapshotKey(phrase, scratch);
        explicit_bzero(phrase.data(), phrase.size());
    });
    explicit_bzero(password.data(), password.size());
}

std::unique_ptr<kv::emu::snapshot::SnapshotCipher> StartUpAhead::TakeSnapshotKey(
    kv::platform::settings::HostSettings& settings) {
    if (key_.joinable()) key_.join();
    if (keyAhead_) return std::move(keyAhead_);
    std::string password = settings.SnapshotPassword();
    auto cipher = kv::emu::snapshot::AcquireSnapshotKey(password, settings);
    explicit_bzero(password.data(), password.size());
    return cipher;
}

}  // namespace kv::app
