// The companion library as the program uses it: loaded once at start, then
// called through these typed functions, named after its operations. Before a
// successful Load every call answers "nothing": zero sizes, no keys, false,
// empty texts. IsResetKey and IsBreakKey may be called from any thread.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "calcrest_t2/include/CALCREST_T2.h"

namespace kv::emu::companion {

// libCALCREST_T2.so beside the running executable.
std::string DefaultLibraryPath();

// Loads the library for the whole program and keeps it loaded. On failure
// gives false and a message naming the library or the missing ordinal. Once a
// library is loaded, later calls change nothing and give true.
bool Load(const std::string& path, std::string& error);
bool Load(std::string& error);  // from DefaultLibraryPath()
bool IsLoaded();

// The key font file, fonts/kv770lt-keys.ttf beside the loaded library; empty
// before Load.
std::string KeyFontPath();

// The face picture; owns its pixels (0xAARRGGBB, rows of `stride` bytes).
struct Skin {
    std::unique_ptr<uint32_t, decltype(&std::free)> pixels{nullptr, &std::free};
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
};

void GetSkinSize(int32_t& width, int32_t& height);  // 2
void GetLcdPosition(int32_t& x, int32_t& y);        // 3
void GetIndicatorPosition(int32_t& x, int32_t& y);  // 4
int32_t GetSkinTopHeight();                         // 5
Skin LoadSkinBitmap();                              // 6, a new picture each call
int32_t GetKeyCount();                              // 8
KeyRecord GetKeyRecord(int32_t index);              // 9
bool TranslatePcKey(int32_t character, int32_t virtualKey, KeyId& out);  // 10
bool IsResetKey(int32_t id0, int32_t id1);                               // 11
bool IsBreakKey(int32_t id0, int32_t id1);                               // 12
int32_t GetKeyText(int16_t code, char16_t* buffer, int32_t size);        // 14
char16_t GetKeyGlyph(int32_t id0, int32_t id1);                          // 15
int32_t GetKeyFontName(char16_t* buffer, int32_t size);                  // 16
void GetKeyFontNameAnsi(char* buffer, int32_t size);                     // 17
COLORREF GetPressColor();                                                // 18
COLORREF GetBorderColor();                                               // 19

}  // namespace kv::emu::companion
