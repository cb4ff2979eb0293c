/*
 * Saves and restores the calculator's RAM through a snapshot store and compares the files with
 * ones encrypted from a body laid out by hand, so a mistake made alike in saving and restoring
 * still shows. A FakeRam stands in for the calculator's memory and counts writes, while the
 * fixture's settings supply the password and collect recorded errors. Two rules run through the
 * tests: a rejected file leaves RAM as it was, and a failed save leaves the previous file as it
 * was.
 */
#include <sys/stat.h>

#include <functional>

#include "tests/emu/snapshot/SnapshotFixture.h"

namespace kv::emu::snapshot {
namespace {

// 8199 is 8192 bytes of RAM, 4 of marker, 1 closing the model name and 2 closing the application
// name. The names add two bytes a character: 16 for "kv-770LT" and 6 for "App". The sum is 8221,
// and a 16-byte trailer follows it in the file.
constexpr size_t kRecordLength = 8199 + 16 + 6;  // application "App"

// Turns one bit over in a copy, so the caller's file can be reused for the next case. RC4 is a
// stream cipher: a bit flipped in the encrypted file flips the same bit of the decrypted one,
// which is why offsets into the plain layout can be used. An offset past the end changes nothing.
std::vector<uint8_t> Flipped(std::vector<uint8_t> file, size_t offset) {
    if (offset < file.size()) file[offset] ^= 0x10;
    return file;
}

TEST_F(SnapshotTest, SavedFileMatchesHandBuiltLayoutAndRestores) {
    FakeRam source{Pattern(7)};
    ASSERT_TRUE(MakeStore(source).SaveMemorySnapshot());

    const auto file = ReadBytes(FilePath());
    // 8221 + 16 = 8237 bytes; the stream cipher adds no padding.
    EXPECT_EQ(file.size(), kRecordLength + 16);
    EXPECT_EQ(file, Encrypt(HandBuiltBody(source.bytes, "kv-770LT", u"App"), "TulipCat"));

    struct stat info {};
    ASSERT_EQ(stat(FilePath().c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries. The snapshot is readable and
    // writable by its owner alone, and the folder below can be entered by its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(FolderPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A second RAM with its own store, so the bytes can only have come through the file.
    FakeRam target;
    EXPECT_TRUE(MakeStore(target).RestoreMemorySnapshot());
    EXPECT_EQ(target.bytes, source.bytes);
    EXPECT_FALSE(settings.LastError().has_value());
}

TEST_F(SnapshotTest, HandBuiltFileRestoresAndASecondSaveReplacesIt) {
    // WriteBytes does not create folders, and no save has run yet to make this one.
    std::filesystem::create_directories(FolderPath());
    WriteBytes(FilePath(), Encrypt(HandBuiltBody(Pattern(1), "kv-770LT", u"App"), "TulipCat"));
    FakeRam ram{Pattern(2)};
    auto store = MakeStore(ram);
    ASSERT_TRUE(store.RestoreMemorySnapshot());
    EXPECT_EQ(ram.bytes, Pattern(1));

    ram.bytes = Pattern(3);
    ASSERT_TRUE(store.SaveMemorySnapshot());
    // Cleared between save and restore; otherwise Pattern(3) would still be there even if the
    // restore wrote nothing.
    ram.bytes = {};
    ASSERT_TRUE(store.RestoreMemorySnapshot());
    EXPECT_EQ(ram.bytes, Pattern(3));
    // The empty braces make the end iterator, so the distance is the number of entries in the
    // folder: the snapshot and nothing else.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FolderPath()), {}), 1)
        << "no temporary file is left behind";
}

TEST_F(SnapshotTest, FirstRunRestoresNothingAndMakesNoKey) {
    int keys = 0;
    FakeRam ram{Pattern(4)};
    // Counts the calls and then makes the real key. A count of 0 shows that the store finds the
    // file missing before it asks for a key, so a first run cannot record a crypto error.
    auto store = MakeStore(ram, u"App", [&](platform::settings::HostSettings& s) {
        ++keys;
        return AcquireSnapshotKey(s.SnapshotPassword(), s);
    });
    // The folder does not exist for this call; for the next one it exists but is empty.
    EXPECT_FALSE(store.RestoreMemorySnapshot());
    std::filesystem::create_directories(FolderPath());
    EXPECT_FALSE(store.RestoreMemorySnapshot());
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(ram.writes, 0);
    EXPECT_FALSE(settings.LastError().has_value());
}

TEST_F(SnapshotTest, DamagedOrForeignFilesAreRejectedAndRamIsUntouched) {
    const CalcRam saved = Pattern(9);
    const auto good = Encrypt(HandBuiltBody(saved, "kv-770LT", u"App"), "TulipCat");
    const size_t L = kRecordLength;
    const auto flipped = [&](size_t offset) { return Flipped(good, offset); };
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool restores;
    };
    // With L = 8221 the fields start at 0 (RAM), 8192 (marker), 8196 (model name), 8212 (its
    // one-byte terminator), 8213 (application name) and 8219 (its two-byte terminator). The
    // trailer fills L to L + 15, with the checksum bytes at 12 and 14. Cases that encrypt a whole
    // body anew test the comparison of contents, not damage to the file.
    const std::vector<Case> cases = {
        {"flip in RAM, first byte", flipped(0), false},
        {"flip in RAM, last byte", flipped(8191), false},
        {"flip in marker", flipped(8192), false},
        {"flip in model name", flipped(8196), false},
        {"flip in model half terminator", flipped(8196 + 16), false},
        {"flip in application name", flipped(8196 + 17), false},
        {"flip in application terminator", flipped(L - 1), false},
        {"flip in trailer zeros", flipped(L), false},
        {"flip in checksum high byte", flipped(L + 12), false},
        {"flip in checksum low byte", flipped(L + 14), false},
        // These two bytes are written as zero and never read.
        {"flip in unused trailer byte 13", flipped(L + 13), true},
        {"flip in unused trailer byte 15", flipped(L + 15), true},
        {"empty file", {}, false},
        {"1 byte", {good.begin(), good.begin() + 1}, false},
        {"3 bytes", {good.begin(), good.begin() + 3}, false},
        {"last byte cut", {good.begin(), good.end() - 1}, false},
        {"decrypted file shorter than L",
         Encrypt(HandBuiltBody(saved, "kv-770LT", u"App", 0x100, L - 17), "TulipCat"), false},
        {"wrong marker", Encrypt(HandBuiltBody(saved, "kv-770LT", u"App", 0x101), "TulipCat"),
         false},
        {"other model", Encrypt(HandBuiltBody(saved, "kv-770LX", u"App"), "TulipCat"), false},
        {"model in other case", Encrypt(HandBuiltBody(saved, "KV-770LT", u"App"), "TulipCat"),
         false},
        {"other application", Encrypt(HandBuiltBody(saved, "kv-770LT", u"app"), "TulipCat"), false},
        {"longer application", Encrypt(HandBuiltBody(saved, "kv-770LT", u"Apps"), "TulipCat"),
         false},
        {"other password", Encrypt(HandBuiltBody(saved, "kv-770LT", u"App"), "TulipDog"), false},
        {"unencrypted", HandBuiltBody(saved, "kv-770LT", u"App"), false},
    };
    std::filesystem::create_directories(FolderPath());
    for (const Case& c : cases) {
        WriteBytes(FilePath(), c.file);
        // Pattern(200) differs from the saved Pattern(9), so an untouched RAM and a restored one
        // cannot be confused.
        FakeRam ram{Pattern(200)};
        EXPECT_EQ(MakeStore(ram).RestoreMemorySnapshot(), c.restores) << c.what;
        EXPECT_EQ(ram.bytes, c.restores ? saved : Pattern(200)) << c.what;
    }
    // A rejected file is not a crypto failure: even the wrong password yields a working key, and
    // the decrypted contents are what fail. LAST_ER therefore stays empty through all the cases.
    EXPECT_FALSE(settings.LastError().has_value());
}

TEST_F(SnapshotTest, NamesSharingOneFileStillRejectEachOther) {
    // U+3041 and "A" have the same low byte, so both use the file ...41.tmp.
    FakeRam ram{Pattern(5)};
    auto ascii = MakeStore(ram, u"A");
    auto wide = MakeStore(ram, u"\u3041");
    // The test proves nothing unless both stores really use one file, so it stops here if the
    // names differ.
    ASSERT_EQ(ascii.FileName(), wide.FileName());
    ASSERT_TRUE(ascii.SaveMemorySnapshot());
    ram.bytes = Pattern(6);
    // The record keeps the application name in full two-byte units, 0x0041 against 0x3041, so the
    // wide store sees a foreign name where the file name could not show one.
    EXPECT_FALSE(wide.RestoreMemorySnapshot());
    EXPECT_EQ(ram.bytes, Pattern(6));
    EXPECT_TRUE(ascii.RestoreMemorySnapshot());
    EXPECT_EQ(ram.bytes, Pattern(5));
}

TEST_F(SnapshotTest, PasswordComesFromSettings) {
    settings.SetSnapshotPassword("Orchid42");
    FakeRam ram{Pattern(8)};
    ASSERT_TRUE(MakeStore(ram).SaveMemorySnapshot());
    EXPECT_EQ(ReadBytes(FilePath()),
              Encrypt(HandBuiltBody(Pattern(8), "kv-770LT", u"App"), "Orchid42"));
    // Only the password changes; the file on disk is still the one encrypted with "Orchid42". No
    // write to RAM means the mismatch is found before the first byte is delivered.
    settings.SetSnapshotPassword("TulipCat");
    ram.bytes = {};
    EXPECT_FALSE(MakeStore(ram).RestoreMemorySnapshot());
    EXPECT_EQ(ram.writes, 0);
}

// A cipher that fails at the transform; the key source may also give none.
class BrokenCipher final : public SnapshotCipher {
  public:
    bool Transform(std::span<uint8_t>) override { return false; }
};

TEST_F(SnapshotTest, FailedSaveKeepsTheOldSnapshot) {
    FakeRam ram{Pattern(11)};
    ASSERT_TRUE(MakeStore(ram).SaveMemorySnapshot());
    const auto oldFile = ReadBytes(FilePath());

    struct Case {
        const char* what;
        bool readFails;
        SnapshotKeySource keys;
    };
    const Case cases[] = {
        {"memory read fails", true, {}},
        {"no key", false, [](platform::settings::HostSettings&) { return nullptr; }},
        {"cipher fails", false,
         [](platform::settings::HostSettings&) { return std::make_unique<BrokenCipher>(); }},
    };
    for (const Case& c : cases) {
        // The new RAM differs from the saved Pattern(11), so a save that went through by mistake
        // would change the file.
        FakeRam changed{Pattern(12)};
        changed.readFails = c.readFails;
        EXPECT_FALSE(MakeStore(changed, u"App", c.keys).SaveMemorySnapshot()) << c.what;
        EXPECT_EQ(ReadBytes(FilePath()), oldFile) << c.what;
    }
    // Equal bytes were checked above; this shows that the old file also still restores.
    FakeRam restored;
    EXPECT_TRUE(MakeStore(restored).RestoreMemorySnapshot());
    EXPECT_EQ(restored.bytes, Pattern(11));
}

// A file that cannot be written is named with the reason, for the user to
// be told; the next save that writes it clears the report.
TEST_F(SnapshotTest, AFileThatCannotBeWrittenIsNamedWithItsReason) {
    // block puts the obstacle in place, and reason is the system's error text expected after the
    // file's path.
    struct Case {
        const char* what;
        std::function<void()> block;
        const char* reason;
    };
    const Case cases[] = {
        {"a file where the folder belongs",
         [&] {
             // Only the parent is created, which leaves the folder's own path free to be taken by
             // a plain file.
             std::filesystem::create_directories(std::filesystem::path(FolderPath()).parent_path());
             WriteBytes(FolderPath(), {1, 2, 3});
         },
         "Not a directory"},
        {"a folder where the snapshot file belongs",
         [&] { std::filesystem::create_directories(FilePath() / "x"); }, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the row before left, whether it is a folder or a plain file.
        std::filesystem::remove_all(FolderPath());
        c.block();
        FakeRam ram{Pattern(13)};
        auto store = MakeStore(ram);
        EXPECT_FALSE(store.SaveMemorySnapshot());
        // The report names the snapshot file even when the obstacle is its folder.
        EXPECT_EQ(store.SaveFailure(), FilePath().string() + ": " + c.reason);
        std::filesystem::remove_all(FolderPath());
        // The same store saves again, and must first make the folder that was just removed.
        // Success has to empty the earlier message, or the user would be told of a failure that is
        // over.
        EXPECT_TRUE(store.SaveMemorySnapshot());
        EXPECT_EQ(store.SaveFailure(), "");
    }
}

TEST_F(SnapshotTest, RestoreReportsAFailedMemoryWrite) {
    FakeRam ram{Pattern(13)};
    ASSERT_TRUE(MakeStore(ram).SaveMemorySnapshot());
    ram.writeFails = true;
    EXPECT_FALSE(MakeStore(ram).RestoreMemorySnapshot());
    // One write shows that the file passed its checks and the memory refused it; a rejected file
    // would give 0. It also shows that the write is not tried again.
    EXPECT_EQ(ram.writes, 1);
}

}  // namespace
}  // namespace kv::emu::snapshot

namespace kv::emu::snapshot {
namespace {

// Without the legacy crypto module there is no RC4: the key step fails,
// records its stage in LAST_ER, and the old snapshot stays.
TEST_F(SnapshotTest, MissingCipherModuleIsRecordedAndKeepsTheOldSnapshot) {
    FakeRam ram{Pattern(31)};
    ASSERT_TRUE(MakeStore(ram).SaveMemorySnapshot());
    const auto oldFile = ReadBytes(FilePath());
    ASSERT_FALSE(settings.LastError().has_value());

    const char* old = std::getenv("OPENSSL_MODULES");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    // Sub only builds a path, so OpenSSL is sent to a folder that does not exist and cannot load
    // its legacy module.
    setenv("OPENSSL_MODULES", temp.Sub("no-modules").c_str(), 1);
    ram.bytes = Pattern(32);
    const bool savedAnyway = MakeStore(ram).SaveMemorySnapshot();
    const bool restored = MakeStore(ram).RestoreMemorySnapshot();
    // The environment is put back before anything is checked, so a failing ASSERT cannot leave it
    // changed for later tests. A variable that was unset is unset again, not left empty.
    old ? setenv("OPENSSL_MODULES", saved.c_str(), 1) : unsetenv("OPENSSL_MODULES");

    EXPECT_FALSE(savedAnyway);
    EXPECT_FALSE(restored);
    EXPECT_EQ(ReadBytes(FilePath()), oldFile);
    ASSERT_TRUE(settings.LastError().has_value());
    // Clearing the low twelve bits removes the library's reason and leaves the stage.
    EXPECT_EQ(*settings.LastError() & ~0xFFF, kStageCryptoContext);
    // The failure must not stick: with the module within reach again, the same process makes a key
    // and reads the old file.
    EXPECT_TRUE(MakeStore(ram).RestoreMemorySnapshot());
    EXPECT_EQ(ram.bytes, Pattern(31));
}

}  // namespace
}  // namespace kv::emu::snapshot
