#pragma once

#include <functional>
#include <memory>
#include <string>

#include "emu/snapshot/CalcRamAccess.h"
#include "emu/snapshot/SnapshotCipher.h"
#include "emu/snapshot/SnapshotKey.h"
#include "platform/settings/HostSettings.h"

namespace kv::emu::snapshot {

class SnapshotFolder;

// LAST_ER of a snapshot file name the file system cannot hold (the program's
// name is too long), OR-ed with ENAMETOOLONG.
inline constexpr int32_t kStageFileNameTooLong = 0x21000;

// Makes the cipher of one operation; writes LAST_ER itself when it fails.
using SnapshotKeySource =
    std::function<std::unique_ptr<SnapshotCipher>(platform::settings::HostSettings& settings)>;

// Keeps the calculator RAM between runs in an encrypted file of the user's
// snapshot folder. Nothing is shown; failures of the key steps land in
// LAST_ER, and so does a file name too long for the file system, which also
// gets a line on standard error since it keeps the memory from ever being
// kept. Every other failure leaves things as they were.
class SnapshotStore {
  public:
    struct Names {
        std::u16string model;        // "kv-770LT"
        std::u16string application;  // the executable's name without extension
    };

    // keySource defaults to AcquireSnapshotKey with the settings' pass phrase.
    SnapshotStore(std::string folderPath, Names names, CalcRamAccess ram,
                  platform::settings::HostSettings& settings, SnapshotKeySource keySource = {});

    // Reads the RAM and replaces the snapshot file. Nothing is written when the
    // RAM cannot be read or the cipher fails; the old file then stays. A file
    // that cannot be written gets a line on standard error naming it and the
    // reason, kept in SaveFailure until a save succeeds.
    bool SaveMemorySnapshot();
    // "<file>: <reason>" of the last save when it failed to write; empty after
    // a save that wrote the file.
    const std::string& SaveFailure() const { return saveFailure_; }

    // Writes the RAM of a valid snapshot of this model and application back.
    // False, with the RAM untouched, for a missing, damaged or foreign file.
    bool RestoreMemorySnapshot();

    std::string FileName() const;

  private:
    std::unique_ptr<SnapshotCipher> AcquireKey();
    // False, with the failure reported, when the folder cannot hold the file.
    bool NameFits(const SnapshotFolder& folder);
    bool ReportSaveFailure(int error);

    std::string folderPath_;
    Names names_;
    CalcRamAccess ram_;
    platform::settings::HostSettings& settings_;
    SnapshotKeySource keySource_;
    std::string saveFailure_;
};

}  // namespace kv::emu::snapshot
