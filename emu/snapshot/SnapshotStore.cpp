/*
 * Saves the calculator RAM to an encrypted file and brings it back in a later run. Saving builds
 * the record and its checksum, encrypts them in place and only then opens the folder. Restoring
 * runs the other way and hands the RAM over once the checksum and both names match. The names go
 * into the file name as well as the record, so a restore needs the same ones as the save.
 */
#include "emu/snapshot/SnapshotStore.h"

#include <string.h>

#include <cerrno>
#include <cstdio>

#include "emu/snapshot/SnapshotFileName.h"
#include "emu/snapshot/SnapshotFolder.h"

namespace kv::emu::snapshot {
namespace {

// Far above any real snapshot (8 KiB plus the names), so a huge file planted
// under the name is refused before it is read.
constexpr size_t kMaxSnapshotFile = 1 << 20;

}  // namespace

SnapshotStore::SnapshotStore(std::string folderPath, Names names, CalcRamAccess ram,
                             platform::settings::HostSettings& settings,
                             SnapshotKeySource keySource)
    : folderPath_(std::move(folderPath)),
      names_(std::move(names)),
      ram_(std::move(ram)),
      settings_(settings),
      keySource_(std::move(keySource)) {}

std::string SnapshotStore::FileName() const {
    return BuildSnapshotFileName(names_.model, names_.application);
}

std::unique_ptr<SnapshotCipher> SnapshotStore::AcquireKey() {
    if (keySource_) return keySource_(settings_);
    std::string password = settings_.SnapshotPassword();
    // The result is held in a local so that the pass phrase copy is wiped whether or not a key
    // came out.
    auto cipher = AcquireSnapshotKey(password, settings_);
    explicit_bzero(password.data(), password.size());
    return cipher;
}

bool SnapshotStore::NameFits(const SnapshotFolder& folder) {
    const std::string name = FileName();
    if (folder.CanHold(name)) return true;
    settings_.WriteLastError(kStageFileNameTooLong | ENAMETOOLONG);
    std::fprintf(stderr,
                 "kv-770LT: the calculator memory cannot be kept between runs: the program's name "
                 "makes the snapshot file name %zu characters long, too long for the file system "
                 "(at most %ld with its temporary name)\n",
                 name.size(), folder.NameLimit());
    return false;
}

bool SnapshotStore::SaveMemorySnapshot() {
    CalcRam ram{};
    // A missing reader counts as a failed read, so the zero-filled array is not saved over an
    // earlier snapshot.
    if (!ram_.read || !ram_.read(ram)) return false;
    auto body = BuildSnapshotBody(BuildSnapshotRecord(ram, names_.model, names_.application));
    auto cipher = AcquireKey();
    if (!cipher || !cipher->Transform(body)) return false;
    auto folder = SnapshotFolder::Open(folderPath_, /*create=*/true);
    if (!folder) return ReportSaveFailure(errno);
    if (!NameFits(*folder)) return false;
    if (!folder->Replace(FileName(), body)) return ReportSaveFailure(errno);
    saveFailure_.clear();
    return true;
}

// Gives false in every case, so callers can return it directly. The error comes in as a value
// because building the text could change errno.
bool SnapshotStore::ReportSaveFailure(int error) {
    saveFailure_ = folderPath_ + "/" + FileName() + ": " + strerror(error);
    std::fprintf(stderr,
                 "kv-770LT: the calculator memory could not be saved to %s; the memory saved "
                 "before stays\n",
                 saveFailure_.c_str());
    return false;
}

bool SnapshotStore::RestoreMemorySnapshot() {
    // No key is made (and LAST_ER stays) unless there is a file to decrypt.
    auto folder = SnapshotFolder::Open(folderPath_, /*create=*/false);
    if (!folder || !NameFits(*folder)) return false;
    auto body = folder->Read(FileName(), kMaxSnapshotFile);
    if (!body) return false;
    auto cipher = AcquireKey();
    if (!cipher || !cipher->Transform(*body)) return false;
    // RC4 reports no error for a wrong key, it just yields noise, so this is the test that catches
    // one. It must precede ExtractCalcRam, which expects a body whose checksum holds.
    if (!SnapshotChecksumHolds(*body)) return false;
    auto ram = ExtractCalcRam(*body, names_.model, names_.application);
    if (!ram || !ram_.write) return false;
    return ram_.write(*ram);
}

}  // namespace kv::emu::snapshot
