// The snapshot store on any file in its folder. The first input byte picks
// what lands there: the bytes as they are; the rest encrypted with the
// store's key (what a damaged but decryptable file looks like); a record
// encrypted with a checksum that holds (so the names and the record's layout
// are what is tested); or a save of the rest as RAM, which must restore.
// After a restore that reports success the RAM holds the file's first 8 KiB
// of plain text; a restore never changes the file; a failed one writes no RAM.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "emu/snapshot/SnapshotFormat.h"
#include "emu/snapshot/SnapshotKey.h"
#include "emu/snapshot/SnapshotStore.h"
#include "platform/settings/MemoryHostSettings.h"

namespace kv::fuzz {

namespace {

using emu::snapshot::CalcRam;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// One private folder for the whole run, removed at exit (its name lives in a
// plain array, which the exit handler can still read).
char tempRoot[] = "/tmp/kv-snapshot-fuzz-XXXXXX";

const std::string& folderPath() {
    static const std::string path = [] {
        if (!mkdtemp(tempRoot)) fail("cannot make a temporary folder");
        std::atexit([] { std::filesystem::remove_all(tempRoot); });
        return std::string(tempRoot) + "/kv-770LT";
    }();
    return path;
}

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> crypt(std::vector<uint8_t> bytes,
                           platform::settings::MemoryHostSettings& settings) {
    auto cipher = emu::snapshot::AcquireSnapshotKey(settings.SnapshotPassword(), settings);
    if (!cipher || !cipher->Transform(bytes)) fail("no snapshot key");
    return bytes;
}

}  // namespace

}  // namespace kv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 20000) return -1;
    FuzzedDataProvider in(data, size);
    // A save syncs to the disk, which costs more than all else: one input in
    // ten takes that path.
    const int pick = in.ConsumeIntegralInRange<int>(0, 9);
    const int mode = pick == 9 ? 3 : pick / 3;
    std::u16string application;
    const size_t length = in.ConsumeIntegralInRange<size_t>(0, 24);
    for (size_t i = 0; i < length; ++i)
        application += static_cast<char16_t>(in.ConsumeIntegral<uint16_t>());
    if (application.empty()) application = u"App";
    std::vector<uint8_t> rest = in.ConsumeRemainingBytes<uint8_t>();

    kv::platform::settings::MemoryHostSettings settings;
    kv::emu::snapshot::CalcRam ram{};
    int writes = 0;
    kv::emu::snapshot::CalcRamAccess access{
        [&](std::span<uint8_t, kv::emu::host::CALC_RAM_SIZE> out) {
            std::copy(ram.begin(), ram.end(), out.begin());
            return true;
        },
        [&](std::span<const uint8_t, kv::emu::host::CALC_RAM_SIZE> bytes) {
            ++writes;
            std::copy(bytes.begin(), bytes.end(), ram.begin());
            return true;
        },
    };
    kv::emu::snapshot::SnapshotStore store(kv::fuzz::folderPath(), {u"kv-770LT", application},
                                           access, settings);
    const std::filesystem::path file =
        std::filesystem::path(kv::fuzz::folderPath()) / store.FileName();
    std::filesystem::remove_all(kv::fuzz::folderPath());

    if (mode == 3) {
        rest.resize(ram.size());
        std::copy(rest.begin(), rest.end(), ram.begin());
        const kv::emu::snapshot::CalcRam saved = ram;
        if (!store.SaveMemorySnapshot()) return 0;  // e.g. a name too long for a file name
        ram.fill(0);
        if (!store.RestoreMemorySnapshot()) kv::fuzz::fail("a saved snapshot does not restore");
        if (ram != saved) kv::fuzz::fail("a saved snapshot restores other RAM");
        return 0;
    }
    if (mode == 0) kv::fuzz::writeFile(file, rest);
    if (mode == 1) kv::fuzz::writeFile(file, kv::fuzz::crypt(rest, settings));
    if (mode == 2)
        kv::fuzz::writeFile(file,
                            kv::fuzz::crypt(kv::emu::snapshot::BuildSnapshotBody(rest), settings));

    const std::vector<uint8_t> before = kv::fuzz::readFile(file);
    const bool restored = store.RestoreMemorySnapshot();
    if (kv::fuzz::readFile(file) != before) kv::fuzz::fail("a restore changed the file");
    if (!restored) {
        if (writes != 0) kv::fuzz::fail("a failed restore wrote RAM");
        return 0;
    }
    const std::vector<uint8_t> plain = kv::fuzz::crypt(before, settings);
    if (writes != 1 || plain.size() < ram.size() ||
        !std::equal(ram.begin(), ram.end(), plain.begin()))
        kv::fuzz::fail("the restored RAM is not the start of the file");
    return 0;
}
