// CALCREST_T2: the kv-770LT companion library. The host calls it by ordinal
// only: the library exports one entry point, CalcrestT2_Ordinals, that gives
// the table of its operations indexed by ordinal (unused ordinals are null).
#pragma once

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#if defined(CALCREST_T2_BUILDING)
#define CALCREST_T2_API __attribute__((visibility("default")))
#else
#define CALCREST_T2_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t COLORREF;  // 0x00BBGGRR

typedef struct KeyId {
    int32_t id0;
    int32_t id1;
} KeyId;

typedef struct KeyRecord {
    int32_t id0;
    int32_t id1;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
} KeyRecord;

// The face picture as the library hands it over: 32-bit pixels 0xAARRGGBB,
// rows of `stride` bytes, allocated with malloc; the caller frees `pixels`.
typedef struct SkinBitmap {
    uint32_t* pixels;
    int32_t width;
    int32_t height;
    int32_t stride;
} SkinBitmap;

typedef void (*GetSkinSizeFn)(int32_t* width, int32_t* height);                          // 2
typedef void (*GetLcdPositionFn)(int32_t* x, int32_t* y);                                // 3
typedef void (*GetIndicatorPositionFn)(int32_t* x, int32_t* y);                          // 4
typedef int32_t (*GetSkinTopHeightFn)(void);                                             // 5
typedef void (*LoadSkinBitmapFn)(SkinBitmap* out);                                       // 6
typedef int32_t (*GetKeyCountFn)(void);                                                  // 8
typedef KeyRecord (*GetKeyRecordFn)(int32_t index);                                      // 9
typedef int32_t (*TranslatePcKeyFn)(int32_t character, int32_t virtualKey, KeyId* out);  // 10
typedef int32_t (*IsResetKeyFn)(int32_t id0, int32_t id1);                               // 11
typedef int32_t (*IsBreakKeyFn)(int32_t id0, int32_t id1);                               // 12
typedef int32_t (*GetKeyTextFn)(int16_t code, char16_t* buffer, int32_t size);           // 14
typedef char16_t (*GetKeyGlyphFn)(int32_t id0, int32_t id1);                             // 15
typedef int32_t (*GetKeyFontNameFn)(char16_t* buffer, int32_t size);                     // 16
typedef void (*GetKeyFontNameAnsiFn)(char* buffer, int32_t size);                        // 17
typedef COLORREF (*GetPressColorFn)(void);                                               // 18
typedef COLORREF (*GetBorderColorFn)(void);                                              // 19

enum { kCalcrestOrdinalCount = 20 };

// Entries 0 .. kCalcrestOrdinalCount-1; the entry at an ordinal is that
// operation's function, cast to void*.
CALCREST_T2_API void* const* CalcrestT2_Ordinals(void);

#ifdef __cplusplus
}
#endif
