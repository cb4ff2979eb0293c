#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "emu/snapshot/SnapshotFolder.h"
#include "tests/emu/snapshot/SnapshotFixture.h"

namespace kv::emu::snapshot {
namespace {

size_t FileCount(const std::string& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST_F(SnapshotTest, CrashBetweenWriteAndRenameLeavesTheOldSnapshot) {
    FakeRam ram{Pattern(21)};
    ASSERT_TRUE(MakeStore(ram).SaveMemorySnapshot());
    const auto newer = std::vector<uint8_t>(100, 0xAB);

    // Forked without exec, so the child works in this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto interruptedReplace = [&] {
        auto folder = SnapshotFolder::Open(FolderPath(), true);
        folder->Replace(FilePath().filename(), newer, [] { _exit(7); });
    };
    EXPECT_EXIT(interruptedReplace(), ::testing::ExitedWithCode(7), "");

    FakeRam restored;
    EXPECT_TRUE(MakeStore(restored).RestoreMemorySnapshot());
    EXPECT_EQ(restored.bytes, Pattern(21));
    // The stray temporary file is not in the way of the next save, which
    // removes it.
    EXPECT_EQ(FileCount(FolderPath()), 2u);
    ram.bytes = Pattern(22);
    ASSERT_TRUE(MakeStore(ram).SaveMemorySnapshot());
    EXPECT_TRUE(MakeStore(restored).RestoreMemorySnapshot());
    EXPECT_EQ(restored.bytes, Pattern(22));
    EXPECT_EQ(FileCount(FolderPath()), 1u);
}

// A save removes only the temporary files of its own snapshot name.
TEST_F(SnapshotTest, ASaveRemovesOnlyItsOwnStaleTemporaries) {
    std::filesystem::create_directories(FolderPath());
    const std::string own = FilePath().filename().string();
    struct Entry {
        std::string name;
        bool removed;
    };
    const Entry entries[] = {
        {own + ".0badf00d", true},
        {own + ".ffffffff", true},
        {own + ".0BADF00D", false},                      // not our digits
        {own + ".0badf00", false},                       // one digit short
        {own + ".0badf00d0", false},                     // one too many
        {own + "x0badf00d", false},                      // no dot
        {"6b762d3737304c54426262.tmp.0badf00d", false},  // another program's
        {"notes.txt", false},
    };
    for (const Entry& e : entries) WriteBytes(std::filesystem::path(FolderPath()) / e.name, {1});
    FakeRam ram{Pattern(28)};
    ASSERT_TRUE(MakeStore(ram).SaveMemorySnapshot());
    for (const Entry& e : entries) {
        EXPECT_EQ(std::filesystem::exists(std::filesystem::path(FolderPath()) / e.name), !e.removed)
            << e.name;
    }
    EXPECT_TRUE(std::filesystem::exists(FilePath()));
}

// A program name so long that the snapshot's file name does not fit the file
// system: the memory cannot be kept, and the user is told instead of nothing.
TEST_F(SnapshotTest, AFileNameTooLongForTheFileSystemIsReported) {
    std::filesystem::create_directories(FolderPath());
    const std::u16string longName(200, u'a');  // 16 + 400 + 4 characters of file name
    FakeRam ram{Pattern(29)};
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(MakeStore(ram, longName).SaveMemorySnapshot());
    EXPECT_FALSE(MakeStore(ram, longName).RestoreMemorySnapshot());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings.LastError(), kStageFileNameTooLong | ENAMETOOLONG);
    EXPECT_NE(said.find("cannot be kept"), std::string::npos) << said;
    EXPECT_EQ(ram.writes, 0);
    EXPECT_EQ(FileCount(FolderPath()), 0u);

    // The longest name that still fits with its temporary name works.
    auto folder = SnapshotFolder::Open(FolderPath(), false);
    ASSERT_TRUE(folder);
    const size_t fits = static_cast<size_t>(folder->NameLimit()) - 9;  // ".%08x"
    const std::u16string longest((fits - 16 - 4) / 2, u'a');
    ASSERT_TRUE(MakeStore(ram, longest).SaveMemorySnapshot());
    EXPECT_TRUE(MakeStore(ram, longest).RestoreMemorySnapshot());
}

TEST_F(SnapshotTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    FakeRam ram{Pattern(23)};
    ASSERT_TRUE(MakeStore(ram).SaveMemorySnapshot());
    const auto oldFile = ReadBytes(FilePath());

    // Forked without exec, so the child works in this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto saveUnderSizeLimit = [&] {
        // The file-size limit makes the write fail half-way (EFBIG).
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        ram.bytes = Pattern(24);
        _exit(MakeStore(ram).SaveMemorySnapshot() ? 1 : 0);
    };
    EXPECT_EXIT(saveUnderSizeLimit(), ::testing::ExitedWithCode(0), "");

    EXPECT_EQ(ReadBytes(FilePath()), oldFile);
    EXPECT_EQ(FileCount(FolderPath()), 1u);
}

TEST_F(SnapshotTest, SymbolicLinksAreNeverFollowed) {
    FakeRam ram{Pattern(25)};
    const std::string elsewhere = temp.Sub("elsewhere");
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directories(temp.Sub("state"));

    // The folder itself a link: refused for both directions.
    std::filesystem::create_directory_symlink(elsewhere, FolderPath());
    EXPECT_FALSE(MakeStore(ram).SaveMemorySnapshot());
    EXPECT_EQ(FileCount(elsewhere), 0u);
    std::filesystem::remove(FolderPath());

    // The file a link to a snapshot elsewhere: not read, and a save replaces
    // the link, never writing through it.
    ASSERT_TRUE(MakeStore(ram).SaveMemorySnapshot());
    const auto target = std::filesystem::path(elsewhere) / "victim";
    std::filesystem::rename(FilePath(), target);
    const auto victim = ReadBytes(target);
    std::filesystem::create_symlink(target, FilePath());
    EXPECT_FALSE(MakeStore(ram).RestoreMemorySnapshot());
    EXPECT_EQ(ram.writes, 0);
    ram.bytes = Pattern(26);
    ASSERT_TRUE(MakeStore(ram).SaveMemorySnapshot());
    EXPECT_FALSE(std::filesystem::is_symlink(FilePath()));
    EXPECT_EQ(ReadBytes(target), victim);
}

TEST_F(SnapshotTest, OpenAccessToTheFolderIsTakenAway) {
    std::filesystem::create_directories(FolderPath());
    chmod(FolderPath().c_str(), 0755);
    FakeRam ram{Pattern(27)};
    ASSERT_TRUE(MakeStore(ram).SaveMemorySnapshot());
    struct stat info {};
    ASSERT_EQ(stat(FolderPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(SnapshotFolderPath, FollowsTheXdgStateFolder) {
    const char* oldState = std::getenv("XDG_STATE_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedState = oldState ? oldState : "";
    const std::string savedHome = oldHome ? oldHome : "";

    setenv("HOME", "/home/someone", 1);
    setenv("XDG_STATE_HOME", "/var/state", 1);
    EXPECT_EQ(SnapshotFolder::DefaultPath(), "/var/state/kv-770LT");
    setenv("XDG_STATE_HOME", "relative/state", 1);  // not absolute: ignored
    EXPECT_EQ(SnapshotFolder::DefaultPath(), "/home/someone/.local/state/kv-770LT");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(SnapshotFolder::DefaultPath(), "/home/someone/.local/state/kv-770LT");

    oldState ? setenv("XDG_STATE_HOME", savedState.c_str(), 1) : unsetenv("XDG_STATE_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace kv::emu::snapshot
