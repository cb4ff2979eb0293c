/*
 * Opens the shared library, asks its single entry point for the ordinal table and copies the
 * needed entries into typed function pointers. Open either returns an object with every requested
 * ordinal filled or closes the handle and describes the failure in error. The pointers lead into
 * the loaded library, so they are valid only while the CompanionLibrary that owns the handle
 * lives.
 */
#include "emu/companion/CompanionLibrary.h"

#include <dlfcn.h>

namespace kv::emu::companion {

namespace {

constexpr const char* kEntryName = "CalcrestT2_Ordinals";

// Takes the entry at an ordinal as its typed function; records the first gap.
class Resolver {
  public:
    Resolver(void* const* table, std::string& missing) : table_(table), missing_(missing) {}

    template <typename Fn>
    void operator()(Fn& slot, int ordinal, const char* name) {
        slot = reinterpret_cast<Fn>(table_[ordinal]);
        // Only the first gap is kept: with 5 and 9 both null, the message names ordinal 5
        // (GetSkinTopHeight).
        if (!slot && missing_.empty())
            missing_ = "ordinal " + std::to_string(ordinal) + " (" + name + ")";
    }

  private:
    void* const* table_;
    std::string& missing_;
};

}  // namespace

std::unique_ptr<CompanionLibrary> CompanionLibrary::Open(const std::string& path,
                                                         std::string& error) {
    // RTLD_NOW makes unresolved symbols fail here and not at some later call; RTLD_LOCAL keeps the
    // library's symbols from serving libraries loaded afterwards.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Read once into a variable, because dlerror clears its message when called.
        const char* why = dlerror();
        error = "cannot load the companion library " + path + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    using EntryFn = void* const* (*)();
    auto entry = reinterpret_cast<EntryFn>(dlsym(handle, kEntryName));
    void* const* table = entry ? entry() : nullptr;
    if (!table) {
        dlclose(handle);
        error = "the companion library " + path + " has no ordinal table (" + kEntryName + ")";
        return nullptr;
    }
    Ordinals o{};
    std::string missing;
    // The numbers below must match the positions in Ordinals.cpp; the void* entries carry no type
    // that could reveal a mix-up.
    Resolver take(table, missing);
    take(o.getSkinSize, 2, "GetSkinSize");
    take(o.getLcdPosition, 3, "GetLcdPosition");
    take(o.getIndicatorPosition, 4, "GetIndicatorPosition");
    take(o.getSkinTopHeight, 5, "GetSkinTopHeight");
    take(o.loadSkinBitmap, 6, "LoadSkinBitmap");
    take(o.getKeyCount, 8, "GetKeyCount");
    take(o.getKeyRecord, 9, "GetKeyRecord");
    take(o.translatePcKey, 10, "TranslatePcKey");
    take(o.isResetKey, 11, "IsResetKey");
    take(o.isBreakKey, 12, "IsBreakKey");
    take(o.getKeyText, 14, "GetKeyText");
    take(o.getKeyGlyph, 15, "GetKeyGlyph");
    take(o.getKeyFontName, 16, "GetKeyFontName");
    take(o.getKeyFontNameAnsi, 17, "GetKeyFontNameAnsi");
    take(o.getPressColor, 18, "GetPressColor");
    take(o.getBorderColor, 19, "GetBorderColor");
    if (!missing.empty()) {
        dlclose(handle);
        error = "the companion library " + path + " lacks " + missing;
        return nullptr;
    }
    return std::unique_ptr<CompanionLibrary>(new CompanionLibrary(handle, path, o));
}

CompanionLibrary::CompanionLibrary(void* handle, std::string path, const Ordinals& ordinals)
    : handle_(handle), path_(std::move(path)), ordinals_(ordinals) {}

CompanionLibrary::~CompanionLibrary() { dlclose(handle_); }

}  // namespace kv::emu::companion
