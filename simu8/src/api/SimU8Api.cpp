// The exported C functions: thin calls into the one Simulator.
#include "simu8/include/SimU8.h"
#include "simu8/src/api/Simulator.h"

using kv::simu8::Simulator;

extern "C" {

// These functions answer 0 when the whole request was carried out and -1 when it was refused or
// only partly done.
SIMU8_API int32_t SetMemoryModel(int32_t model) {
    return kv::simu8::Simulator::instance().setMemoryModel(model);
}
// Both ends are inclusive: 0 to 0x7FFF is 32 KB of code.
SIMU8_API int32_t SetCodeMemorySize(uint32_t first, uint32_t last) {
    return kv::simu8::Simulator::instance().setCodeMemorySize(first, last);
}
SIMU8_API int32_t SetDataMemorySize(uint32_t first, uint32_t last) {
    return kv::simu8::Simulator::instance().setDataMemorySize(first, last);
}
SIMU8_API int32_t SetRomWindowSize(uint32_t first, uint32_t last) {
    return kv::simu8::Simulator::instance().setRomWindowSize(first, last);
}
SIMU8_API int32_t SetCodeMemoryDefaultCode(uint32_t fill) {
    return kv::simu8::Simulator::instance().setDefaultCode(fill);
}
// A count of 0 empties the table and needs no records.
SIMU8_API int32_t SetInterruptTable(int32_t count, const void* records) {
    return kv::simu8::Simulator::instance().setInterruptTable(count, records);
}
// The callback gets `user` back unchanged, on the simulator's own thread, and may itself call
// these functions. A null callback turns the notices off.
SIMU8_API int32_t SetCallbackFunc(SimCallback callback, void* user) {
    return kv::simu8::Simulator::instance().setCallback(callback, user);
}
SIMU8_API int32_t SetWait(int32_t wait) { return kv::simu8::Simulator::instance().setWait(wait); }
SIMU8_API int32_t SimStart(void) { return kv::simu8::Simulator::instance().start(); }
// A callback already in progress may still be running when this returns.
SIMU8_API int32_t SimStop(void) { return kv::simu8::Simulator::instance().stop(); }
SIMU8_API int32_t SimReset(void) { return kv::simu8::Simulator::instance().reset(); }
// Mapped or not, an address inside the data space can be read; one with nothing behind it gives 0.
SIMU8_API int32_t ReadDataMemory(uint32_t address, uint32_t length, void* buffer) {
    return kv::simu8::Simulator::instance().readData(address, length, buffer);
}
SIMU8_API int32_t WriteDataMemory(uint32_t address, uint32_t length, const void* buffer) {
    return kv::simu8::Simulator::instance().writeData(address, length, buffer);
}
SIMU8_API int32_t WriteBitDataMemory(uint32_t address, uint32_t bit, uint32_t value) {
    return kv::simu8::Simulator::instance().writeDataBit(address, bit, value);
}
// Bytes outside the configured code range are skipped; those inside are still written.
SIMU8_API int32_t WriteCodeMemory(uint32_t address, uint32_t length, const void* buffer) {
    return kv::simu8::Simulator::instance().writeCode(address, length, buffer);
}

}  // extern "C"
