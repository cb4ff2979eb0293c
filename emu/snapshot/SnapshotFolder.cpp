/*
 * Keeps snapshot files in one private directory and swaps in new contents whole. A path, for
 * instance from DefaultPath, goes through Open, which turns it into a checked directory
 * descriptor; the file operations then name files relative to that descriptor, so they stay in the
 * checked directory even if its path is renamed. Replace clears old temporaries, creates one with
 * a random suffix, writes and flushes it, then renames it over the target.
 */
#include "emu/snapshot/SnapshotFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace kv::emu::snapshot {
namespace {

constexpr const char* kFolderName = "kv-770LT";
// A temporary file is named <name>.<8 hexadecimal digits>.
constexpr size_t kRandomDigits = 8;
// One dot plus 8 digits, 9 characters; IsTemporaryOf and CanHold both count on it.
constexpr size_t kTemporarySuffixLength = 1 + kRandomDigits;

// The length is compared first, which keeps the index and the substr in range: for "ab.tmp" only
// 15-character entries such as "ab.tmp.0123cdef" pass. Uppercase digits fail, as RandomSuffix
// writes lowercase ones.
bool IsTemporaryOf(std::string_view entry, std::string_view name) {
    if (entry.size() != name.size() + kTemporarySuffixLength || !entry.starts_with(name) ||
        entry[name.size()] != '.')
        return false;
    for (char c : entry.substr(name.size() + 1)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::optional<std::string> HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home);
    // The strings of the passwd entry lie in this buffer, so the path is copied out before the
    // buffer goes.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return std::string(found->pw_dir);
    }
    return std::nullopt;
}

// Creates every missing folder of an absolute path with mode 0700.
bool MakeFolders(const std::string& path) {
    // For "/a/b" the prefixes are "/a" and "/a/b": the search starts at 1 to skip the root, and
    // npos makes substr take the whole path in the last round. EEXIST also passes for something
    // that is no directory, which O_DIRECTORY in Open then refuses.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        // A write may take only part of the bytes, so the span shrinks by what was taken until it
        // is empty.
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;  // nothing written and no error: no room
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}

std::string RandomSuffix() {
    uint8_t random[kRandomDigits / 2] = {};
    // Without random bytes, the process id and a counter still give a new suffix on each call.
    // Uniqueness does not rest on this: O_EXCL in Replace rejects a name in use.
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        static unsigned counter = 0;
        const unsigned mix = static_cast<unsigned>(getpid()) * 2654435761u + ++counter;
        for (size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<uint8_t>(mix >> (8 * i));
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string suffix;
    for (uint8_t b : random) {
        suffix += kDigits[b >> 4];
        suffix += kDigits[b & 15];
    }
    return suffix;
}

}  // namespace

std::optional<std::string> SnapshotFolder::DefaultPath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::string(state) + "/" + kFolderName;
    auto home = HomeFolder();
    if (!home) return std::nullopt;
    return *home + "/.local/state/" + kFolderName;
}

std::optional<SnapshotFolder> SnapshotFolder::Open(const std::string& path, bool create) {
    if (path.empty() || path[0] != '/') return std::nullopt;
    if (create && !MakeFolders(path)) return std::nullopt;
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // From here the folder object owns fd, so the early returns below close it. The checks use the
    // descriptor, not the path, so they apply to the very directory used later.
    SnapshotFolder folder(fd);
    struct stat info {};
    if (fstat(fd, &info) != 0) return std::nullopt;
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
        errno = S_ISDIR(info.st_mode) ? EACCES : ENOTDIR;  // the reason the caller reports
        return std::nullopt;
    }
    // Mode 0755 leaves 055 here and is narrowed to 0700; a mode without group or other bits is
    // left as it is.
    if ((info.st_mode & 077) != 0 && fchmod(fd, 0700) != 0) return std::nullopt;
    return folder;
}

// The -1 left in the source keeps its destructor from closing the descriptor a second time.
SnapshotFolder::SnapshotFolder(SnapshotFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

SnapshotFolder& SnapshotFolder::operator=(SnapshotFolder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SnapshotFolder::~SnapshotFolder() {
    if (fd_ >= 0) close(fd_);
}

std::optional<std::vector<uint8_t>> SnapshotFolder::Read(const std::string& name,
                                                         size_t maxSize) const {
    // Non-blocking, so a FIFO planted under the name cannot hang the start.
    const int fd = openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<std::vector<uint8_t>> result;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
        static_cast<uint64_t>(info.st_size) <= maxSize) {
        // Allocated only after the size passed the maxSize check, so a huge file costs no memory.
        std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // An error, or a file that shrank since fstat, leaves done short, and the result stays
            // nullopt instead of partial content.
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        if (done == bytes.size()) result = std::move(bytes);
    }
    close(fd);
    return result;
}

long SnapshotFolder::NameLimit() const {
    const long limit = fpathconf(fd_, _PC_NAME_MAX);
    return limit > 0 ? limit : NAME_MAX;
}

bool SnapshotFolder::CanHold(const std::string& name) const {
    // With a limit of 255, names of up to 246 characters fit, since 246 + 9 = 255.
    return name.size() + kTemporarySuffixLength <= static_cast<size_t>(NameLimit());
}

// Only the temporary files of this name that are ours: regular files (or
// links, which are removed, never followed) owned by us.
void SnapshotFolder::RemoveStaleTemporaries(const std::string& name) const {
    // A second descriptor is needed because closedir closes the one given to fdopendir, while fd_
    // must stay open.
    const int listFd = openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* list = fdopendir(listFd);
    if (list == nullptr) {
        close(listFd);
        return;
    }
    while (const dirent* entry = readdir(list)) {
        if (!IsTemporaryOf(entry->d_name, name)) continue;
        struct stat info {};
        if (fstatat(fd_, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) && info.st_uid == geteuid()) {
            unlinkat(fd_, entry->d_name, 0);
        }
    }
    closedir(list);
}

bool SnapshotFolder::Replace(const std::string& name, std::span<const uint8_t> bytes,
                             const std::function<void()>& beforeRename) {
    RemoveStaleTemporaries(name);
    std::string temp;
    int fd = -1;
    // A suffix already in use fails with EEXIST and another is drawn, 16 tries in all; any other
    // error ends the call at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = name + "." + RandomSuffix();
        fd = openat(fd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    // The data is flushed before the rename, or a crash could leave the final name on an
    // incomplete file.
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    // Saved because close and unlinkat may overwrite errno, which the caller reads for the reason.
    int failure = written ? 0 : errno;
    const bool closed = close(fd) == 0;
    if (written && !closed) failure = errno;
    if (!written || !closed) {
        unlinkat(fd_, temp.c_str(), 0);
        errno = failure;
        return false;
    }
    if (beforeRename) beforeRename();
    if (renameat(fd_, temp.c_str(), fd_, name.c_str()) != 0) {
        failure = errno;
        unlinkat(fd_, temp.c_str(), 0);
        errno = failure;
        return false;
    }
    fsync(fd_);  // makes the rename durable; the file is in place either way
    return true;
}

}  // namespace kv::emu::snapshot
