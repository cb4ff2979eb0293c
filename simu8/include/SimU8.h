// SimU8: the U8 core simulator library. The host imports these 15 functions
// by name; every argument is 32 bits wide and no result is used by the host.
#pragma once

#include <stdint.h>

#if defined(SIMU8_BUILDING)
#define SIMU8_API __attribute__((visibility("default")))
#else
#define SIMU8_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Reasons given to the callback. Only kSimReasonService carries a request;
// the others are notifications the host may ignore.
enum {
    kSimReasonHalted = 1,   // the core stopped by itself on an undefined instruction
    kSimReasonService = 2,  // the firmware stored a service code at data address 0x48E00
    kSimReasonReset = 3,    // the core was reset while running
    kSimReasonStopped = 4,  // reserved: never sent, since no callback may follow SimStop
};

// The callback runs on the simulator thread, one call at a time, with no lock
// of the simulator held.
typedef void (*SimCallback)(int32_t reason, void* user);

SIMU8_API int32_t SetMemoryModel(int32_t model);
SIMU8_API int32_t SetCodeMemorySize(uint32_t first, uint32_t last);
SIMU8_API int32_t SetDataMemorySize(uint32_t first, uint32_t last);
SIMU8_API int32_t SetRomWindowSize(uint32_t first, uint32_t last);
SIMU8_API int32_t SetCodeMemoryDefaultCode(uint32_t fill);
// records: `count` records of 40 bytes (the interrupt source layout); copied
// during the call.
SIMU8_API int32_t SetInterruptTable(int32_t count, const void* records);
SIMU8_API int32_t SetCallbackFunc(SimCallback callback, void* user);
SIMU8_API int32_t SetWait(int32_t wait);
SIMU8_API int32_t SimStart(void);
SIMU8_API int32_t SimStop(void);
SIMU8_API int32_t SimReset(void);
SIMU8_API int32_t ReadDataMemory(uint32_t address, uint32_t length, void* buffer);
SIMU8_API int32_t WriteDataMemory(uint32_t address, uint32_t length, const void* buffer);
SIMU8_API int32_t WriteBitDataMemory(uint32_t address, uint32_t bit, uint32_t value);
SIMU8_API int32_t WriteCodeMemory(uint32_t address, uint32_t length, const void* buffer);

#ifdef __cplusplus
}
#endif
