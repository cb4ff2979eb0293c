// The library's operations, one per ordinal; Ordinals.cpp lists them.
#pragma once

#include "calcrest_t2/include/CALCREST_T2.h"

namespace kv::calcrest {

// Face (FaceOperations.cpp)
void GetSkinSize(int32_t* width, int32_t* height);
void GetLcdPosition(int32_t* x, int32_t* y);
void GetIndicatorPosition(int32_t* x, int32_t* y);
int32_t GetSkinTopHeight();
void LoadSkinBitmap(SkinBitmap* out);
COLORREF GetPressColor();
COLORREF GetBorderColor();

// Keys (KeyOperations.cpp)
int32_t GetKeyCount();
KeyRecord GetKeyRecord(int32_t index);
int32_t TranslatePcKey(int32_t character, int32_t virtualKey, KeyId* out);
int32_t IsResetKey(int32_t id0, int32_t id1);
int32_t IsBreakKey(int32_t id0, int32_t id1);

// Key log (KeyFontOperations.cpp)
int32_t GetKeyText(int16_t code, char16_t* buffer, int32_t size);
char16_t GetKeyGlyph(int32_t id0, int32_t id1);
int32_t GetKeyFontName(char16_t* buffer, int32_t size);
void GetKeyFontNameAnsi(char* buffer, int32_t size);

}  // namespace kv::calcrest
