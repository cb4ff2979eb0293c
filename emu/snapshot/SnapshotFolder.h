#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kv::emu::snapshot {

// The user's private folder that holds the snapshot files. The folder is
// ours alone (mode 0700, owned by us, never a symbolic link), files are made
// with mode 0600 and a file is never reached through a symbolic link. A file
// is replaced by writing a temporary file beside it and renaming it over the
// old one, so a failed or interrupted write leaves the old file whole.
class SnapshotFolder {
  public:
    // $XDG_STATE_HOME/kv-770LT, or ~/.local/state/kv-770LT when that is unset
    // or not absolute; nullopt when no home folder is known.
    static std::optional<std::string> DefaultPath();

    // Opens the folder, creating it (and missing parents, 0700) when `create`
    // is set. Refuses a symbolic link and a folder of another user; takes
    // group and other access away from a folder of ours that has it. On
    // failure errno says why.
    static std::optional<SnapshotFolder> Open(const std::string& path, bool create);

    SnapshotFolder(SnapshotFolder&& other) noexcept;
    SnapshotFolder& operator=(SnapshotFolder&& other) noexcept;
    ~SnapshotFolder();

    // The whole content of a regular file of at most maxSize bytes.
    std::optional<std::vector<uint8_t>> Read(const std::string& name, size_t maxSize) const;

    // Writes bytes to a new temporary file, flushes it and renames it to
    // name. beforeRename runs between the write and the rename (tests
    // interrupt the process there). Temporary files of name left by a write
    // that never finished (the program was killed) are removed first. On
    // failure errno says why, and the old file is as it was.
    bool Replace(const std::string& name, std::span<const uint8_t> bytes,
                 const std::function<void()>& beforeRename = {});

    // False when the file system cannot hold a file of this name, or cannot
    // hold its temporary file while it is replaced.
    bool CanHold(const std::string& name) const;

    // The longest file name the folder's file system takes.
    long NameLimit() const;

  private:
    explicit SnapshotFolder(int fd) : fd_(fd) {}
    void RemoveStaleTemporaries(const std::string& name) const;
    int fd_ = -1;
};

}  // namespace kv::emu::snapshot
