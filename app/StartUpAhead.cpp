#include "StartUpAhead.h"

#include <string.h>

#include "HostSettings.h"
#include "MemoryHostSettings.h"
#include "SnapshotCipher.h"
#include "SnapshotKey.h"
#include "emu/host/U8Control.h"

StartUpAhead::StartUpAhead(const emu::HostBindings& bindings)
    : simulator_([bindings] { emu::U8Control::PrepareSimulator(bindings); }) {}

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
        kv::settings::MemoryHostSettings scratch;
        keyAhead_ = kv::snapshot::AcquireSnapshotKey(phrase, scratch);
        explicit_bzero(phrase.data(), phrase.size());
    });
    explicit_bzero(password.data(), password.size());
}

std::unique_ptr<kv::snapshot::SnapshotCipher> StartUpAhead::TakeSnapshotKey(
    kv::settings::HostSettings& settings) {
    if (key_.joinable()) key_.join();
    if (keyAhead_) return std::move(keyAhead_);
    std::string password = settings.SnapshotPassword();
    auto cipher = kv::snapshot::AcquireSnapshotKey(password, settings);
    explicit_bzero(password.data(), password.size());
    return cipher;
}
