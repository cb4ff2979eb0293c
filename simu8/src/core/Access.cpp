// The slow half of data memory access: pages that the bus serves byte by
// byte through its device.
#include "simu8/src/core/Access.h"

namespace kv::simu8 {

uint8_t deviceRead8(Core& c, uint32_t a) { return c.bus.device->read(a); }

void deviceWrite8(Core& c, uint32_t a, uint8_t v) { c.bus.device->write(a, v); }

// Low byte first, like the fast path's host word.
uint16_t deviceRead16(Core& c, uint32_t a) {
    const uint8_t low = c.bus.device->read(a);
    return static_cast<uint16_t>(low | c.bus.device->read(a + 1) << 8);
}

void deviceWrite16(Core& c, uint32_t a, uint16_t v) {
    c.bus.device->write(a, static_cast<uint8_t>(v));
    c.bus.device->write(a + 1, static_cast<uint8_t>(v >> 8));
}

}  // namespace kv::simu8
