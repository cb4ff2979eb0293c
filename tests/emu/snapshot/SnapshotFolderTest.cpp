#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "SnapshotFixture.h"
#include "SnapshotFolder.h"

namespace kv::snapshot {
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
    // The stray temporary file is not in the way of the next save.
    EXPECT_EQ(FileCount(FolderPath()), 2u);
    ram.bytes = Pattern(22);
    ASSERT_TRUE(MakeStore(ram).SaveMemorySnapshot());
    EXPECT_TRUE(MakeStore(restored).RestoreMemorySnapshot());
    EXPECT_EQ(restored.bytes, Pattern(22));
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
}  // namespace kv::snapshot
