/*
 * Keeps one process-wide companion library and forwards typed calls to its ordinal table. Load
 * publishes the opened library through an atomic pointer; the wrappers fetch the table from that
 * pointer on every call and fall back to a neutral answer while it is null. Because the pointer is
 * never reset once set, a table obtained by one thread stays valid without a lock.
 */
#include "emu/companion/Companion.h"

#include <atomic>
#include <mutex>

#include "emu/companion/CompanionLibrary.h"
#include "platform/programdir/ProgramDirectory.h"

namespace kv::emu::companion {

namespace {

// Set once, read from any thread; the library is never unloaded.
std::atomic<const CompanionLibrary*> g_library{nullptr};
// Serialises loaders only; readers go through the atomic pointer and never wait here.
std::mutex g_loadMutex;

const Ordinals* Table() {
    const CompanionLibrary* library = g_library.load(std::memory_order_acquire);
    return library ? &library->ordinals() : nullptr;
}

// A bare file name gives ".", while "/lib.so" gives an empty string, so that appending "/fonts"
// still yields a path from the root.
std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

std::string DefaultLibraryPath() {
    const std::string folder = platform::programdir::ProgramDirectory();
    // The "." fallback keeps a slash in the path, so dlopen opens that very file and does not look
    // the name up in the system's library search path.
    return (folder.empty() ? std::string(".") : folder) + "/libCALCREST_T2.so";
}

bool Load(const std::string& path, std::string& error) {
    std::lock_guard lock(g_loadMutex);
    // Checked under the lock, so of two threads loading at once the second finds the first one's
    // library and opens nothing. A failed attempt leaves the pointer null and may be repeated.
    if (g_library.load(std::memory_order_acquire)) return true;
    std::unique_ptr<CompanionLibrary> library = CompanionLibrary::Open(path, error);
    if (!library) return false;
    // Ownership is given up for good here, so the destructor that would unload the library never
    // runs. The release store pairs with the acquire loads: a thread that sees the pointer also
    // sees the filled ordinal table.
    g_library.store(library.release(), std::memory_order_release);
    return true;
}

bool Load(std::string& error) { return Load(DefaultLibraryPath(), error); }

bool IsLoaded() { return Table() != nullptr; }

std::string KeyFontPath() {
    const CompanionLibrary* library = g_library.load(std::memory_order_acquire);
    return library ? DirectoryOf(library->path()) + "/fonts/kv770lt-keys.ttf" : std::string();
}

void GetSkinSize(int32_t& width, int32_t& height) {
    width = height = 0;
    if (const Ordinals* o = Table()) o->getSkinSize(&width, &height);
}

void GetLcdPosition(int32_t& x, int32_t& y) {
    x = y = 0;
    if (const Ordinals* o = Table()) o->getLcdPosition(&x, &y);
}

void GetIndicatorPosition(int32_t& x, int32_t& y) {
    x = y = 0;
    if (const Ordinals* o = Table()) o->getIndicatorPosition(&x, &y);
}

int32_t GetSkinTopHeight() {
    const Ordinals* o = Table();
    return o ? o->getSkinTopHeight() : 0;
}

Skin LoadSkinBitmap() {
    Skin skin;
    const Ordinals* o = Table();
    if (!o) return skin;
    SkinBitmap raw{nullptr, 0, 0, 0};
    o->loadSkinBitmap(&raw);
    // The malloc'd pixels are owned from here on and go back through free. A null result leaves
    // the sizes at zero, so a Skin never claims dimensions without pixels.
    skin.pixels.reset(raw.pixels);
    if (raw.pixels) {
        skin.width = raw.width;
        skin.height = raw.height;
        skin.stride = raw.stride;
    }
    return skin;
}

int32_t GetKeyCount() {
    const Ordinals* o = Table();
    return o ? o->getKeyCount() : 0;
}

KeyRecord GetKeyRecord(int32_t index) {
    const Ordinals* o = Table();
    // The same "no key" record that the library gives for an index out of range.
    return o ? o->getKeyRecord(index) : KeyRecord{-1, -1, 0, 0, 0, 0};
}

bool TranslatePcKey(int32_t character, int32_t virtualKey, KeyId& out) {
    const Ordinals* o = Table();
    return o && o->translatePcKey(character, virtualKey, &out) != 0;
}

bool IsResetKey(int32_t id0, int32_t id1) {
    const Ordinals* o = Table();
    return o && o->isResetKey(id0, id1) != 0;
}

bool IsBreakKey(int32_t id0, int32_t id1) {
    const Ordinals* o = Table();
    return o && o->isBreakKey(id0, id1) != 0;
}

int32_t GetKeyText(int16_t code, char16_t* buffer, int32_t size) {
    const Ordinals* o = Table();
    if (!o) {
        // Terminates the buffer, so a caller that ignores the returned length still reads an empty
        // text.
        if (buffer && size > 0) buffer[0] = 0;
        return 0;
    }
    return o->getKeyText(code, buffer, size);
}

char16_t GetKeyGlyph(int32_t id0, int32_t id1) {
    const Ordinals* o = Table();
    return o ? o->getKeyGlyph(id0, id1) : u' ';
}

int32_t GetKeyFontName(char16_t* buffer, int32_t size) {
    const Ordinals* o = Table();
    if (!o) {
        if (buffer && size > 0) buffer[0] = 0;
        return 0;
    }
    return o->getKeyFontName(buffer, size);
}

void GetKeyFontNameAnsi(char* buffer, int32_t size) {
    const Ordinals* o = Table();
    if (o) {
        o->getKeyFontNameAnsi(buffer, size);
    } else if (buffer && size > 0) {
        buffer[0] = 0;
    }
}

COLORREF GetPressColor() {
    const Ordinals* o = Table();
    return o ? o->getPressColor() : 0;
}

COLORREF GetBorderColor() {
    const Ordinals* o = Table();
    return o ? o->getBorderColor() : 0;
}

}  // namespace kv::emu::companion
