// One loaded copy of the companion library with every ordinal resolved.
#pragma once

#include <memory>
#include <string>

#include "calcrest_t2/include/CALCREST_T2.h"

namespace kv::emu::companion {

// The operations of the library, by ordinal.
struct Ordinals {
    GetSkinSizeFn getSkinSize;                    // 2
    GetLcdPositionFn getLcdPosition;              // 3
    GetIndicatorPositionFn getIndicatorPosition;  // 4
    GetSkinTopHeightFn getSkinTopHeight;          // 5
    LoadSkinBitmapFn loadSkinBitmap;              // 6
    GetKeyCountFn getKeyCount;                    // 8
    GetKeyRecordFn getKeyRecord;                  // 9
    TranslatePcKeyFn translatePcKey;              // 10
    IsResetKeyFn isResetKey;                      // 11
    IsBreakKeyFn isBreakKey;                      // 12
    GetKeyTextFn getKeyText;                      // 14
    GetKeyGlyphFn getKeyGlyph;                    // 15
    GetKeyFontNameFn getKeyFontName;              // 16
    GetKeyFontNameAnsiFn getKeyFontNameAnsi;      // 17
    GetPressColorFn getPressColor;                // 18
    GetBorderColorFn getBorderColor;              // 19
};

class CompanionLibrary {
  public:
    // Loads the library at path and resolves every ordinal. On failure gives
    // null and a message that names the library or the missing ordinal.
    static std::unique_ptr<CompanionLibrary> Open(const std::string& path, std::string& error);

    ~CompanionLibrary();
    CompanionLibrary(const CompanionLibrary&) = delete;
    CompanionLibrary& operator=(const CompanionLibrary&) = delete;

    const Ordinals& ordinals() const { return ordinals_; }
    const std::string& path() const { return path_; }

  private:
    CompanionLibrary(void* handle, std::string path, const Ordinals& ordinals);

    void* handle_;
    std::string path_;
    Ordinals ordinals_;
};

}  // namespace kv::emu::companion
